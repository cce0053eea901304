// velmora-sfxgen SOURCE OUTDIR
//
// Renders the game's sound effects and music from a text source (assets/sounds/*.txt) into
// 22050 Hz mono 16-bit PCM WAV files under OUTDIR. The source format is described at the top of
// assets/sounds/bullet.txt (effects) and assets/sounds/ideal.txt (music).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/gen/gen_output.h"

namespace {

constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDefaultLevel = 0.8;  // output peak as a fraction of full scale
constexpr double kFullScale = 32767.0;
constexpr double kEchoFloor = 0.03;        // echo repeats stop below this gain
constexpr double kMaxFilterCutoff = 0.45;  // of the sample rate, keeps the filter stable
constexpr size_t kControlInterval = 16;    // samples between updates of pitch and cutoff

using Buffer = std::vector<float>;

// ---------------------------------------------------------------------------------------------
// Sound description

enum class Wave { Square, Saw, Triangle, Sine, Noise };
enum class FilterKind { None, Low, High, Band };

// One oscillator with its envelope, pitch movement and filter. Times are in seconds.
struct Layer {
    Wave wave = Wave::Square;
    double duty = 0.5;
    double attack = 0.002, decay = 0.05, sustain = 1.0, release = 0.02;
    double volume = 0.5;
    double freq = 0;          // fixed base frequency in Hz; 0 takes the note played
    std::vector<double> run;  // instead of one pitch, these one after another,
    double runStep = 0;       // this many seconds apart
    double transpose = 0;     // semitones added to the base
    double sweep = 0;         // the pitch starts this many semitones off and glides to the base
    double glide = 0;         // length of that glide; 0 lasts the whole gate
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    FilterKind filter = FilterKind::None;
    double cutoffFrom = 0, cutoffTo = 0, filterTime = 0, resonance = 0.7;
    double at = 0;    // delay after the trigger
    double gate = 0;  // fixed gate; 0 holds as long as the note
};

struct Echo {
    double delay = 0, feedback = 0;
};

struct Instrument {
    std::vector<Layer> layers;
    Echo echo;
};

struct Sound {
    std::string file;
    Instrument voice;
    double level = kDefaultLevel;
};

enum class StepKind { Rest, Hold, Note, Hit };

struct Step {
    StepKind kind = StepKind::Rest;
    double freq = 0;
};

struct Track {
    std::string instrument;
    std::vector<Step> steps;
};

struct Pattern {
    std::vector<Track> tracks;
    size_t length() const {
        size_t n = 0;
        for (const Track& t : tracks) n = std::max(n, t.steps.size());
        return n;
    }
};

// Patterns played together; shorter tracks repeat to fill the longest.
using Stack = std::vector<const Pattern*>;

// A finished piece of music: its patterns laid out one after the other.
struct Arrangement {
    std::string file;
    Pattern pattern;
};

struct Source {
    double tempo = 120;
    int stepsPerBeat = 4;
    double level = kDefaultLevel;
    std::map<std::string, Instrument> instruments;
    std::map<std::string, Pattern> patterns;
    std::vector<Sound> sounds;
    std::optional<Arrangement> song;  // played once, flowing into the loop
    std::optional<Arrangement> loop;  // repeated forever
    double stepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
};

// ---------------------------------------------------------------------------------------------
// Parsing

double noteFrequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// "C4", "F#2", "Bb5": returns the frequency, or nothing when the word is not a note name.
std::optional<double> parseNote(const std::string& word) {
    static const std::string kLetters = "CDEFGAB";
    static const int kPitchClass[] = {0, 2, 4, 5, 7, 9, 11};
    if (word.size() < 2) return std::nullopt;
    size_t letter = kLetters.find(word[0]);
    if (letter == std::string::npos) return std::nullopt;
    int pitch = kPitchClass[letter];
    size_t pos = 1;
    if (word[pos] == '#' || word[pos] == 'b') pitch += word[pos++] == '#' ? 1 : -1;
    if (pos + 1 != word.size() || word[pos] < '0' || word[pos] > '8') return std::nullopt;
    return noteFrequency(12 * (word[pos] - '0' + 1) + pitch);
}

class Line {
public:
    Line(std::string where, std::vector<std::string> words)
        : where_(std::move(where)), words_(std::move(words)) {}

    [[noreturn]] void fail(const std::string& message) const { ::fail(where_ + ": " + message); }
    bool more() const { return pos_ < words_.size(); }
    const std::string& peek() const { return words_[pos_]; }
    const std::string& word() {
        if (!more()) fail("missing value after '" + words_[pos_ - 1] + "'");
        return words_[pos_++];
    }
    double number() {
        const std::string& w = word();
        char* end = nullptr;
        double value = std::strtod(w.c_str(), &end);
        if (*end != '\0') fail("'" + w + "' is not a number");
        return value;
    }
    double positive() {
        double value = number();
        if (value <= 0) fail("expected a value above zero");
        return value;
    }
    // A frequency in Hz or a note name.
    double frequency() {
        const std::string& w = word();
        if (auto note = parseNote(w)) return *note;
        --pos_;
        return positive();
    }
    bool accept(const char* keyword) {
        if (!more() || peek() != keyword) return false;
        ++pos_;
        return true;
    }
    void finish() const {
        if (more()) fail("unexpected '" + peek() + "'");
    }

private:
    std::string where_;
    std::vector<std::string> words_;
    size_t pos_ = 0;
};

Wave parseWave(Line& line) {
    static const std::map<std::string, Wave> kWaves = {{"square", Wave::Square},
                                                       {"saw", Wave::Saw},
                                                       {"triangle", Wave::Triangle},
                                                       {"sine", Wave::Sine},
                                                       {"noise", Wave::Noise}};
    auto it = kWaves.find(line.word());
    if (it == kWaves.end()) line.fail("unknown wave");
    return it->second;
}

// filter low|high|band CUTOFF [-> CUTOFF] [time T] [q Q]
void parseFilter(Line& line, Layer& layer) {
    static const std::map<std::string, FilterKind> kKinds = {
        {"low", FilterKind::Low}, {"high", FilterKind::High}, {"band", FilterKind::Band}};
    auto it = kKinds.find(line.word());
    if (it == kKinds.end()) line.fail("unknown filter, expected low, high or band");
    layer.filter = it->second;
    layer.cutoffFrom = layer.cutoffTo = line.positive();
    if (line.accept("->")) layer.cutoffTo = line.positive();
    if (line.accept("time")) layer.filterTime = line.positive();
    if (line.accept("q")) layer.resonance = line.positive();
}

// freq F [-> F]: a fixed pitch, gliding from the first to the second.
void parseFrequency(Line& line, Layer& layer) {
    double from = line.frequency();
    layer.freq = line.accept("->") ? line.frequency() : from;
    layer.sweep = 12.0 * std::log2(from / layer.freq);
}

void parseLayerKey(const std::string& key, Line& line, Layer& layer) {
    if (key == "wave") {
        layer.wave = parseWave(line);
    } else if (key == "duty") {
        layer.duty = line.positive();
    } else if (key == "env") {
        layer.attack = line.number();
        layer.decay = line.number();
        layer.sustain = line.number();
        layer.release = line.number();
    } else if (key == "volume") {
        layer.volume = line.number();
    } else if (key == "freq") {
        parseFrequency(line, layer);
    } else if (key == "notes") {
        layer.runStep = line.positive();
        while (line.more()) layer.run.push_back(line.frequency());
        if (layer.run.empty()) line.fail("no notes");
    } else if (key == "transpose") {
        layer.transpose = line.number();
    } else if (key == "sweep") {
        layer.sweep = line.number();
    } else if (key == "glide") {
        layer.glide = line.positive();
    } else if (key == "vibrato") {
        layer.vibratoRate = line.positive();
        layer.vibratoDepth = line.number();
    } else if (key == "filter") {
        parseFilter(line, layer);
    } else if (key == "at") {
        layer.at = line.number();
    } else if (key == "for") {
        layer.gate = line.positive();
    } else {
        line.fail("unknown key '" + key + "'");
    }
}

// The keys shared by instruments and sounds: layers and echo.
void parseVoiceKey(const std::string& key, Line& line, Instrument& voice) {
    if (key == "layer") {
        voice.layers.emplace_back();
    } else if (key == "echo") {
        voice.echo.delay = line.positive();
        voice.echo.feedback = line.positive();
        if (voice.echo.feedback >= 1) line.fail("echo feedback must stay below 1");
    } else {
        if (voice.layers.empty()) voice.layers.emplace_back();
        parseLayerKey(key, line, voice.layers.back());
    }
}

Step parseStep(Line& line) {
    const std::string& w = line.word();
    if (w == ".") return {};
    if (w == "-") return {StepKind::Hold, 0};
    if (w == "x") return {StepKind::Hit, 0};
    auto note = parseNote(w);
    if (!note) line.fail("'" + w + "' is not a note, '.', '-' or 'x'");
    return {StepKind::Note, *note};
}

// Appends steps to the first track of the instrument that is free at step `start`, after
// padding it with rests; two patterns may play the same instrument at once.
void place(Pattern& out, const std::string& instrument, size_t start,
           const std::vector<Step>& steps) {
    auto free = [&](const Track& t) {
        return t.instrument == instrument && t.steps.size() <= start;
    };
    auto it = std::find_if(out.tracks.begin(), out.tracks.end(), free);
    if (it == out.tracks.end()) it = out.tracks.insert(out.tracks.end(), {instrument, {}});
    it->steps.resize(start);
    it->steps.insert(it->steps.end(), steps.begin(), steps.end());
}

// Lays the stacks out one after the other in one pattern, every track repeated over its stack.
Pattern layOut(const std::vector<Stack>& stacks, const Line& line) {
    Pattern out;
    size_t start = 0;
    for (const Stack& stack : stacks) {
        size_t length = 0;
        for (const Pattern* p : stack) length = std::max(length, p->length());
        for (const Pattern* p : stack) {
            for (const Track& track : p->tracks) {
                if (track.steps.empty() || length % track.steps.size() != 0)
                    line.fail("track '" + track.instrument + "' does not fit its stack");
                std::vector<Step> steps;
                while (steps.size() < length)
                    steps.insert(steps.end(), track.steps.begin(), track.steps.end());
                place(out, track.instrument, start, steps);
            }
        }
        start += length;
    }
    for (Track& track : out.tracks) track.steps.resize(start);
    return out;
}

class Parser {
public:
    explicit Parser(std::string path) : path_(std::move(path)) {}

    Source parse() {
        std::ifstream in(path_);
        if (!in) fail("cannot read " + path_);
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) parseLine(number, text);
        if (block_ != Block::None) fail(path_ + ": missing 'end'");
        return std::move(source_);
    }

private:
    enum class Block { None, Instrument, Sound, Pattern };

    void parseLine(int number, const std::string& text) {
        // A word starting with '#' opens a comment; sharps inside note names do not.
        std::istringstream words(text);
        std::vector<std::string> list;
        for (std::string w; words >> w && w[0] != '#';)
            if (w != "|") list.push_back(w);
        if (list.empty()) return;
        Line line(path_ + ":" + std::to_string(number), list);
        std::string key = line.word();
        if (key == "end") return endBlock(line);
        switch (block_) {
            case Block::None:
                return parseTopLevel(key, line);
            case Block::Instrument:
                parseVoiceKey(key, line, *instrument_);
                break;
            case Block::Sound:
                parseSoundKey(key, line);
                break;
            case Block::Pattern:
                return parseTrackLine(key, line);
        }
        line.finish();
    }

    void endBlock(Line& line) {
        if (block_ == Block::None) line.fail("'end' outside a block");
        if (block_ != Block::Pattern && currentVoice().layers.empty()) line.fail("no layers");
        block_ = Block::None;
        line.finish();
    }

    Instrument& currentVoice() {
        return block_ == Block::Sound ? source_.sounds.back().voice : *instrument_;
    }

    void parseSoundKey(const std::string& key, Line& line) {
        if (key == "level") {
            source_.sounds.back().level = line.positive();
        } else {
            parseVoiceKey(key, line, source_.sounds.back().voice);
        }
    }

    void parseTopLevel(const std::string& key, Line& line) {
        if (key == "tempo") {
            source_.tempo = line.positive();
        } else if (key == "steps") {
            source_.stepsPerBeat = static_cast<int>(line.positive());
        } else if (key == "level") {
            source_.level = line.positive();
        } else if (key == "instrument") {
            instrument_ = &source_.instruments[line.word()];
            block_ = Block::Instrument;
        } else if (key == "pattern") {
            parsePattern(line);
        } else if (key == "sound") {
            source_.sounds.push_back({line.word(), {}, kDefaultLevel});
            block_ = Block::Sound;
        } else if (key == "song" || key == "loop") {
            auto& slot = key == "song" ? source_.song : source_.loop;
            if (slot) line.fail("only one " + key + " per source");
            std::string file = line.word();
            slot = Arrangement{file, parseSequence(line)};
        } else {
            line.fail("unknown command '" + key + "'");
        }
        line.finish();
    }

    // pattern NAME opens a block of tracks; pattern NAME = STACK... lays out other patterns.
    void parsePattern(Line& line) {
        std::string name = line.word();
        if (line.accept("=")) {
            Pattern pattern = parseSequence(line);
            source_.patterns[name] = std::move(pattern);
        } else {
            pattern_ = &source_.patterns[name];
            block_ = Block::Pattern;
        }
    }

    // STACK... where a stack is pattern names joined by '+', played together.
    Pattern parseSequence(Line& line) {
        std::vector<Stack> stacks;
        while (line.more()) {
            std::istringstream names(line.word());
            Stack stack;
            for (std::string name; std::getline(names, name, '+');) {
                auto it = source_.patterns.find(name);
                if (it == source_.patterns.end()) line.fail("unknown pattern '" + name + "'");
                stack.push_back(&it->second);
            }
            stacks.push_back(stack);
        }
        if (stacks.empty()) line.fail("no patterns");
        return layOut(stacks, line);
    }

    // INSTRUMENT STEP...; lines naming the same instrument continue its track.
    void parseTrackLine(const std::string& name, Line& line) {
        if (!source_.instruments.count(name)) line.fail("unknown instrument '" + name + "'");
        auto it = std::find_if(pattern_->tracks.begin(), pattern_->tracks.end(),
                               [&](const Track& t) { return t.instrument == name; });
        if (it == pattern_->tracks.end()) it = pattern_->tracks.insert(it, {name, {}});
        while (line.more()) it->steps.push_back(parseStep(line));
    }

    std::string path_;
    Source source_;
    Block block_ = Block::None;
    Instrument* instrument_ = nullptr;
    Pattern* pattern_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Synthesis

class Random {
public:
    // A value in [-1, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_ = 0x2545F491u;
};

// Smooths the jump of a saw or square edge over one sample to keep high notes clean.
double polyBlep(double phase, double step) {
    if (phase < step) {
        double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

class Oscillator {
public:
    Oscillator(const Layer& layer, Random& random) : layer_(layer), random_(random) {}

    // step: cycles per sample.
    double next(double step) {
        step = std::min(step, 1.0);
        double out = shape(step);
        phase_ += step;
        if (phase_ >= 1.0) {
            phase_ -= std::floor(phase_);
            held_ = random_.next();
        }
        return out;
    }

private:
    double shape(double step) const {
        switch (layer_.wave) {
            case Wave::Square: {
                double edge = std::fmod(phase_ + 1.0 - layer_.duty, 1.0);
                return (phase_ < layer_.duty ? 1.0 : -1.0) + polyBlep(phase_, step) -
                       polyBlep(edge, step);
            }
            case Wave::Saw:
                return 2.0 * phase_ - 1.0 - polyBlep(phase_, step);
            case Wave::Triangle:
                return 4.0 * std::abs(phase_ - 0.5) - 1.0;
            case Wave::Sine:
                return std::sin(2.0 * kPi * phase_);
            case Wave::Noise:
                return held_;
        }
        return 0.0;
    }

    const Layer& layer_;
    Random& random_;
    double phase_ = 0.0;
    double held_ = 0.0;
};

// State-variable filter in trapezoidal form: stable while the cutoff moves.
class Filter {
public:
    Filter(FilterKind kind, double resonance) : kind_(kind), k_(1.0 / resonance) {}

    void tune(double cutoff) {
        g_ = std::tan(kPi * std::min(cutoff / kSampleRate, kMaxFilterCutoff));
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    }

    double process(double in) {
        double v1 = a1_ * ic1_ + g_ * a1_ * (in - ic2_);
        double v2 = ic2_ + g_ * v1;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (kind_) {
            case FilterKind::Low:
                return v2;
            case FilterKind::High:
                return in - k_ * v1 - v2;
            case FilterKind::Band:
                return v1;
            case FilterKind::None:
                break;
        }
        return in;
    }

private:
    FilterKind kind_;
    double k_;
    double g_ = 0.0, a1_ = 1.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Level of an envelope whose gate is still held, t seconds after the trigger.
double heldLevel(const Layer& l, double t) {
    if (t < l.attack) return t / l.attack;
    t -= l.attack;
    if (t < l.decay) {
        double rest = 1.0 - t / l.decay;
        return l.sustain + (1.0 - l.sustain) * rest * rest;
    }
    return l.sustain;
}

double envelope(const Layer& l, double t, double gate) {
    if (t < gate) return heldLevel(l, t);
    if (l.release <= 0) return 0.0;
    double rest = std::max(0.0, 1.0 - (t - gate) / l.release);
    return heldLevel(l, gate) * rest * rest;
}

// Progress through a movement lasting span seconds (0 = the whole gate), from 0 to 1.
double progress(double t, double span, double gate) {
    double length = span > 0 ? span : gate;
    return length > 0 ? std::min(t / length, 1.0) : 1.0;
}

double pitchRatio(const Layer& l, double t, double gate) {
    double semitones = l.transpose + l.sweep * (1.0 - progress(t, l.glide, gate)) +
                       l.vibratoDepth * std::sin(2.0 * kPi * l.vibratoRate * t);
    return std::pow(2.0, semitones / 12.0);
}

double cutoff(const Layer& l, double t, double gate) {
    return l.cutoffFrom * std::pow(l.cutoffTo / l.cutoffFrom, progress(t, l.filterTime, gate));
}

size_t toSamples(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kSampleRate));
}

// A trigger of an instrument: when, at which pitch (0 for a hit) and how long it is held.
struct Note {
    double time, freq, gate;
};

void renderTone(const Layer& l, const Note& note, Random& random, Buffer& out) {
    double base = l.freq > 0 ? l.freq : note.freq;
    if (base <= 0) fail("a layer played by 'x' or as a sound needs a 'freq'");
    double gate = l.gate > 0 ? l.gate : note.gate;
    if (gate <= 0) fail("a sound layer needs a 'for' length");
    Oscillator oscillator(l, random);
    Filter filter(l.filter, l.resonance);
    size_t first = toSamples(note.time + l.at);
    size_t count = toSamples(gate + l.release);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    double step = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        if (i % kControlInterval == 0) {
            step = base * pitchRatio(l, t, gate) / kSampleRate;
            if (l.filter != FilterKind::None) filter.tune(cutoff(l, t, gate));
        }
        double s = filter.process(oscillator.next(step));
        out[first + i] += static_cast<float>(s * envelope(l, t, gate) * l.volume);
    }
}

// Plays a layer once, or its run of notes one after another.
void renderLayer(const Layer& l, const Note& note, Random& random, Buffer& out) {
    if (l.run.empty()) return renderTone(l, note, random, out);
    for (size_t i = 0; i < l.run.size(); ++i)
        renderTone(l, {note.time + i * l.runStep, l.run[i], note.gate}, random, out);
}

void applyEcho(const Echo& echo, Buffer& buffer) {
    if (echo.feedback <= 0) return;
    size_t delay = toSamples(echo.delay);
    int repeats = static_cast<int>(std::ceil(std::log(kEchoFloor) / std::log(echo.feedback)));
    buffer.resize(buffer.size() + delay * repeats, 0.0f);
    for (size_t i = delay; i < buffer.size(); ++i)
        buffer[i] += static_cast<float>(echo.feedback * buffer[i - delay]);
}

void mixInto(Buffer& mix, const Buffer& part) {
    if (mix.size() < part.size()) mix.resize(part.size(), 0.0f);
    for (size_t i = 0; i < part.size(); ++i) mix[i] += part[i];
}

// ---------------------------------------------------------------------------------------------
// Sequencing

using NoteLists = std::map<std::string, std::vector<Note>>;

// Adds the notes of a pattern starting at step `start`.
void collect(const Pattern& pattern, size_t start, double stepSeconds, NoteLists& notes) {
    for (const Track& track : pattern.tracks) {
        const std::vector<Step>& steps = track.steps;
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].kind != StepKind::Note && steps[i].kind != StepKind::Hit) continue;
            size_t held = 1;
            while (i + held < steps.size() && steps[i + held].kind == StepKind::Hold) ++held;
            notes[track.instrument].push_back(
                {(start + i) * stepSeconds, steps[i].freq, held * stepSeconds});
        }
    }
}

Buffer renderNotes(const Source& source, const NoteLists& notes, Random& random) {
    Buffer mix;
    for (const auto& [name, list] : notes) {
        const Instrument& instrument = source.instruments.at(name);
        Buffer part;
        for (const Note& note : list)
            for (const Layer& layer : instrument.layers) renderLayer(layer, note, random, part);
        applyEcho(instrument.echo, part);
        mixInto(mix, part);
    }
    return mix;
}

// Renders `parts` one after the other and returns the steps [fromStep, fromStep + stepCount).
Buffer renderSlice(const Source& source, const std::vector<const Pattern*>& parts, size_t fromStep,
                   size_t stepCount, Random& random) {
    NoteLists notes;
    size_t step = 0;
    for (const Pattern* part : parts) {
        collect(*part, step, source.stepSeconds(), notes);
        step += part->length();
    }
    Buffer mix = renderNotes(source, notes, random);
    size_t from = toSamples(fromStep * source.stepSeconds());
    size_t count = toSamples(stepCount * source.stepSeconds());
    mix.resize(std::max(mix.size(), from + count), 0.0f);
    return Buffer(mix.begin() + from, mix.begin() + from + count);
}

// ---------------------------------------------------------------------------------------------
// Output

void putLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void writeWav(const std::filesystem::path& path, const Buffer& samples, double scale) {
    constexpr uint32_t kRiffOverhead = 36;  // header bytes after the RIFF size field
    constexpr uint32_t kBytesPerSample = 2;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * kBytesPerSample;
    std::string out = "RIFF";
    out.reserve(kRiffOverhead + 8 + dataBytes);
    putLe(out, kRiffOverhead + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);  // fmt chunk size
    putLe(out, 1, 2);   // PCM
    putLe(out, 1, 2);   // mono
    putLe(out, kSampleRate, 4);
    putLe(out, kSampleRate * kBytesPerSample, 4);
    putLe(out, kBytesPerSample, 2);
    putLe(out, 16, 2);  // bits per sample
    out += "data";
    putLe(out, dataBytes, 4);
    for (float s : samples) {
        double v = std::clamp(s * scale * kFullScale, -kFullScale, kFullScale);
        putLe(out, static_cast<uint32_t>(static_cast<int16_t>(std::lround(v))), 2);
    }
    writeIfChanged(path, out);
}

double peak(const Buffer& samples) {
    double p = 0;
    for (float s : samples) p = std::max(p, static_cast<double>(std::abs(s)));
    return p;
}

// Scale bringing the loudest of the buffers to `level`.
double normalizer(const std::vector<const Buffer*>& buffers, double level) {
    double p = 0;
    for (const Buffer* b : buffers) p = std::max(p, peak(*b));
    if (p <= 0) fail("rendered silence");
    return level / p;
}

void writeSounds(const Source& source, const std::filesystem::path& outDir, Random& random) {
    for (const Sound& sound : source.sounds) {
        Buffer samples;
        for (const Layer& layer : sound.voice.layers)
            renderLayer(layer, {0, 0, 0}, random, samples);
        applyEcho(sound.voice.echo, samples);
        writeWav(outDir / sound.file, samples, normalizer({&samples}, sound.level));
    }
}

// The song runs straight into the loop so that its end carries into the loop's start; the loop
// is rendered twice and the second pass kept, so that its start holds the tails of its end.
void writeMusic(const Source& source, const std::filesystem::path& outDir, Random& random) {
    Buffer song, loop;
    if (source.loop) {
        const Pattern& pattern = source.loop->pattern;
        loop =
            renderSlice(source, {&pattern, &pattern}, pattern.length(), pattern.length(), random);
    }
    if (source.song) {
        std::vector<const Pattern*> parts = {&source.song->pattern};
        if (source.loop) parts.push_back(&source.loop->pattern);
        song = renderSlice(source, parts, 0, source.song->pattern.length(), random);
    }
    double scale = normalizer({&song, &loop}, source.level);
    if (source.song) writeWav(outDir / source.song->file, song, scale);
    if (source.loop) writeWav(outDir / source.loop->file, loop, scale);
}

}  // namespace

int main(int argc, char** argv) {
    G_generatorName = "velmora-sfxgen";
    requireArguments(argc, 2, "SOURCE OUTDIR");
    Source source = Parser(argv[1]).parse();
    std::filesystem::path outDir = argv[2];
    Random random;
    writeSounds(source, outDir, random);
    if (source.song || source.loop) writeMusic(source, outDir, random);
    return 0;
}
