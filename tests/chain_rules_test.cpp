/*
 * Checks the chain rule, which pays a growing bonus for each three kills of one polarity in a row.
 * A test writes kills into G_killedThisFrame and the pool's destroyedEnemies record, then calls
 * applyChainRule() once per frame. The rule reads the frame's kills in slot order, updates the
 * global score and chain counters, and takes the place of its notification from the record.
 * ChainTest owns the notification slots that ChainState points to, and resets that state for each
 * test.
 */
#include "shell/chain_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/enemies_array.h"
#include "platform/fixed.h"
#include "tests/game_fixture.h"

namespace {

constexpr int L = 0;  // light
constexpr int S = 1;  // shadow

struct Kill {
    int slot;
    int polarity;
};
typedef std::vector<Kill> Frame;

class ChainTest : public GameTest {
protected:
    // ChainState holds just a pointer to these slots, set in SetUp(). The vector must keep its
    // size afterwards, or the pointer would dangle.
    std::vector<ChainNotif> notifs = std::vector<ChainNotif>(CHAIN_NOTIF_SLOTS);
    ChainState chain = {{0, 0, 0}, nullptr, 0};

    void SetUp() override {
        GameTest::SetUp();
        chain.notifs = notifs.data();
        G_maxChain = 0;
    }

    DestroyedEnemies& record() { return Level::enemiesArray->destroyedEnemies; }

    // Records a kill as the pool does, at a screen place told apart by its slot.
    void kill(const Kill& k) {
        // A kill lives in two places: the frame's array gives the rule its polarity, the record
        // gives the notification its position. Slot 123, for example, lands at x 133, y 77.
        G_killedThisFrame[k.slot] = k.polarity;
        record().x[k.slot] = 10 + k.slot;
        record().y[k.slot] = 200 - k.slot;
        record().relevant[k.slot] = true;
    }

    void play(const Frame& frame) {
        // All the kills are entered before the rule runs once, so their order in the list doesn't
        // matter; their slots decide.
        for (const Kill& k : frame) kill(k);
        applyChainRule(&chain);
    }

    // One kill a frame, in slot 0.
    void playOneByOne(const std::vector<int>& polarities) {
        // Slot 0 can be reused each frame because applyChainRule() sets the kills it has read back
        // to -1.
        for (int p : polarities) play({{0, p}});
    }

    std::vector<const ChainNotif*> shownNotifs() const {
        // A timer above zero marks a notification as on show; other slots may hold old values.
        std::vector<const ChainNotif*> shown;
        for (const ChainNotif& n : notifs)
            if (n.timer > 0) shown.push_back(&n);
        return shown;
    }

    int relevantCount() {
        int count = 0;
        for (bool r : record().relevant) count += r;
        return count;
    }
};

TEST_F(ChainTest, KillSequences) {
    struct Case {
        const char* name;
        std::vector<int> kills;
        int score;
        int chainStatus;
        int inChainCount;
        int maxChain;
        std::vector<int> colours;  // the chain in progress
    };
    // A finished chain keeps its count of 3 until the next kill, which starts again at 1. In the
    // longest row, three chains pay 100 + 200 + 400 = 700; then a light and a shadow kill break
    // the fourth, so the status falls to 0 while the maximum stays 3.
    const std::vector<Case> cases = {
        {"no kill", {}, 0, 0, 0, 0, {}},
        {"two light", {L, L}, 0, 0, 2, 0, {L, L}},
        {"three light", {L, L, L}, 100, 1, 3, 1, {L, L, L}},
        {"light then shadow chain", {L, L, L, S, S, S}, 300, 2, 3, 2, {S, S, S}},
        {"a colour change breaks an unfinished chain", {L, L, S}, 0, 0, 1, 0, {S}},
        {"a broken row starts over at the first bonus",
         {L, L, L, L, S, S, S},
         200,
         1,
         3,
         1,
         {S, S, S}},
        {"the maximum outlives the row", {L, L, L, S, S, S, L, L, L, L, S}, 700, 0, 1, 3, {S}},
        {"a new chain after a complete one", {S, S, S, L}, 100, 1, 1, 1, {L}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G_score = G_chainStatus = G_inChainCount = G_maxChain = 0;
        playOneByOne(c.kills);
        EXPECT_EQ(G_score, c.score);
        EXPECT_EQ(G_chainStatus, c.chainStatus);
        EXPECT_EQ(G_inChainCount, c.inChainCount);
        EXPECT_EQ(G_maxChain, c.maxChain);
        // Colours beyond G_inChainCount are left over from earlier chains, so they are not
        // compared.
        EXPECT_EQ(std::vector<int>(chain.chainColours, chain.chainColours + G_inChainCount),
                  c.colours);
    }
}

TEST_F(ChainTest, BonusDoublesUpToTheNinthChainThenStays) {
    const std::vector<int> bonuses = {100,  200,   400,   800,   1600,  3200,
                                      6400, 12800, 25600, 25600, 25600, 25600};
    for (size_t n = 0; n < bonuses.size(); ++n) {
        const int before = G_score;
        playOneByOne({S, S, S});
        // The bonus is 100 doubled per chain, so the ninth pays 100 * 256 = 25600 and later ones
        // the same, each flagged isMaxChain. The status itself keeps counting to 12.
        ASSERT_EQ(G_score - before, bonuses[n]) << "chain " << n + 1;
        ASSERT_EQ(notifs[n].value, bonuses[n]);
        ASSERT_EQ(notifs[n].isMaxChain, bonuses[n] == 25600);
    }
    EXPECT_EQ(G_chainStatus, 12);
    EXPECT_EQ(G_maxChain, 12);
}

TEST_F(ChainTest, KillsOfOneFrameCountInSlotOrder) {
    // Slot 1 finishes the light chain before slot 3's shadow kill is seen, so nothing breaks.
    playOneByOne({L, L});
    // Taken in list order, the shadow kill would break the two light ones and nothing would be
    // paid.
    play({{3, S}, {1, L}});
    EXPECT_EQ(G_score, 100);
    EXPECT_EQ(G_chainStatus, 1);
    EXPECT_EQ(G_inChainCount, 1);
    EXPECT_EQ(chain.chainColours[0], S);
}

TEST_F(ChainTest, ThreeKillsInOneFrameShowTheBonusAtTheHighestSlot) {
    play({{40, L}, {7, L}, {123, L}});
    EXPECT_EQ(G_score, 100);
    EXPECT_EQ(G_chainStatus, 1);
    const std::vector<const ChainNotif*> shown = shownNotifs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], &notifs[0]);
    // The slots are read as 7, 40, 123, so the third kill, the one that completes the chain, is
    // the one at 123.
    EXPECT_EQ(shown[0]->x, 10 + 123);
    EXPECT_EQ(shown[0]->y, 200 - 123);
    EXPECT_EQ(shown[0]->value, 100);
    EXPECT_EQ(chain.notifIndex, 1);
    EXPECT_EQ(relevantCount(), 0);
    for (int killed : G_killedThisFrame) ASSERT_EQ(killed, -1);
}

TEST_F(ChainTest, CompletionSpendsEveryPendingKillAndPlaysTheChainSound) {
    // A kill from long ago still waits in the record; the chain ending at slot 2 spends it.
    kill({480, S});
    // Takes the old kill out of the current frame but leaves it in the record, so it counts
    // towards no chain and yet is still pending.
    G_killedThisFrame[480] = -1;
    play({{0, L}});
    play({{1, L}});
    EXPECT_EQ(relevantCount(), 3);
    EXPECT_EQ(played(SOUND_CHAIN), 0);
    play({{2, L}});
    EXPECT_EQ(relevantCount(), 0);
    EXPECT_EQ(played(SOUND_CHAIN), 1);
    ASSERT_EQ(shownNotifs().size(), 1u);
    EXPECT_EQ(notifs[0].x, 12);
}

TEST_F(ChainTest, CompletingKillNoLongerInTheRecordShowsNothingButStillPays) {
    // As after a continue, which clears the record but not the frame's kills.
    kill({5, S});
    kill({6, S});
    kill({7, S});
    // Without a record entry there is no position to show, so no notification slot is used and
    // notifIndex stays put. The bonus depends only on the frame's kills.
    record().clear();
    applyChainRule(&chain);
    EXPECT_EQ(G_score, 100);
    EXPECT_EQ(G_chainStatus, 1);
    EXPECT_TRUE(shownNotifs().empty());
    EXPECT_EQ(chain.notifIndex, 0);
}

TEST_F(ChainTest, KillsRecordedByThePoolCompleteAChainWhereTheLastEnemyDied) {
    const int positions[3][2] = {{50, 60}, {100, 70}, {150, 80}};
    for (const auto& at : positions)
        enemies().add(toFixed(at[0]), toFixed(at[1]), 10, IMAGE_ENEMY_SHIP_0_LIGHT, 0, 0, false,
                      false, 0, false, ENEMY_ORDINARY);
    // Here the pool itself fills both the frame's kills and the record. The enemies are placed in
    // Fixed, while the notification's position comes out in whole pixels.
    enemies().destroyAllEnemies();
    enemies().handle();
    applyChainRule(&chain);
    EXPECT_EQ(G_score, 100);
    const std::vector<const ChainNotif*> shown = shownNotifs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->x, 150);
    EXPECT_EQ(shown[0]->y, 80);
}

TEST_F(ChainTest, NotificationsRunInARing) {
    // Starts at the last slot, so the second chain has to wrap to slot 0 instead of writing past
    // the end.
    chain.notifIndex = CHAIN_NOTIF_SLOTS - 1;
    playOneByOne({L, L, L, L, L, L});
    EXPECT_EQ(notifs[CHAIN_NOTIF_SLOTS - 1].value, 100);
    EXPECT_EQ(notifs[0].value, 200);
    EXPECT_EQ(chain.notifIndex, 1);
}

}  // namespace
