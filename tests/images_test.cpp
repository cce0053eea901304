// The compiled-in images against the game's asset tables: ids, sizes, transparent colours, and
// the few properties of their content that the game relies on.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assets/images.h"

namespace {

// Full red and blue with no green in 5-6-5 bits. The table images and the kanji captions must
// carry it; the cursor has its own.
constexpr uint16_t defaultTransparent = 0xF81F;

struct Row {
    int id;
    const char* symbol;
    const uint16_t* image;
    int width;
    int height;
};

// Writes the symbol once and uses it both as a string for failure messages and as the array
// itself, so the two can't drift apart.
#define ROW(id, symbol, width, height) \
    { id, #symbol, symbol, width, height }

// A row's position has to equal its id, and there has to be one row per table entry, so a new
// image needs a row here at the same time. Pairs may differ in size: the light player ship is 25
// wide and the shadow one 26, so one's size can't stand for the other's.
const Row imageRows[] = {
    ROW(0, image_null, 1, 1),
    ROW(1, image_player_ship_light, 25, 29),
    ROW(2, image_player_ship_shadow, 26, 29),
    ROW(3, image_player_ship_polarityswitch_0_light, 26, 29),
    ROW(4, image_player_ship_polarityswitch_0_shadow, 26, 29),
    ROW(5, image_player_ship_polarityswitch_1_light, 26, 29),
    ROW(6, image_player_ship_polarityswitch_1_shadow, 26, 29),
    ROW(7, image_player_ship_invincible_light, 31, 31),
    ROW(8, image_player_ship_invincible_shadow, 31, 31),
    ROW(9, image_player_bullet_light, 3, 12),
    ROW(10, image_player_bullet_shadow, 3, 12),
    ROW(11, image_player_homing_bullet_light_0, 8, 8),
    ROW(12, image_player_homing_bullet_light_1, 4, 4),
    ROW(13, image_player_homing_bullet_light_2, 2, 2),
    ROW(14, image_player_homing_bullet_shadow_0, 8, 8),
    ROW(15, image_player_homing_bullet_shadow_1, 4, 4),
    ROW(16, image_player_homing_bullet_shadow_2, 2, 2),
    ROW(17, image_player_explosion_0, 31, 29),
    ROW(18, image_player_explosion_1, 31, 29),
    ROW(19, image_player_explosion_2, 31, 29),
    ROW(20, image_player_explosion_3, 31, 29),
    ROW(21, image_player_explosion_4, 31, 29),
    ROW(22, image_player_explosion_5, 31, 29),
    ROW(23, image_player_explosion_6, 31, 29),
    ROW(24, image_player_explosion_7, 31, 29),
    ROW(25, image_player_explosion_8, 31, 29),
    ROW(26, image_player_explosion_9, 31, 29),
    ROW(27, image_player_explosion_10, 31, 29),
    ROW(28, image_player_explosion_11, 31, 29),
    ROW(29, image_enemy_bullet_0_light, 6, 6),
    ROW(30, image_enemy_bullet_0_shadow, 6, 6),
    ROW(31, image_enemy_bullet_1_light, 8, 8),
    ROW(32, image_enemy_bullet_1_shadow, 8, 8),
    ROW(33, image_enemy_bullet_2_light, 12, 12),
    ROW(34, image_enemy_bullet_2_shadow, 12, 12),
    ROW(35, image_enemy_homing_bullet_light, 23, 23),
    ROW(36, image_enemy_homing_bullet_shadow, 23, 23),
    ROW(37, image_enemy_laser_light, 1, 25),
    ROW(38, image_enemy_laser_shadow, 1, 25),
    ROW(39, image_enemy_generator_light, 38, 38),
    ROW(40, image_enemy_generator_shadow, 38, 38),
    ROW(41, image_enemy_wall_light, 26, 16),
    ROW(42, image_enemy_wall_shadow, 26, 16),
    ROW(43, image_enemy_ship_0_light, 24, 21),
    ROW(44, image_enemy_ship_0_shadow, 24, 21),
    ROW(45, image_enemy_ship_1_light, 14, 14),
    ROW(46, image_enemy_ship_1_shadow, 14, 14),
    ROW(47, image_enemy_ship_2_light, 40, 31),
    ROW(48, image_enemy_ship_2_shadow, 40, 31),
    ROW(49, image_enemy_ship_3_light, 60, 60),
    ROW(50, image_enemy_ship_3_shadow, 60, 60),
    ROW(51, image_enemy_ship_4_light, 39, 111),
    ROW(52, image_enemy_ship_4_shadow, 39, 111),
    ROW(53, image_enemy_ship_4_lightball, 9, 9),
    ROW(54, image_enemy_ship_4_shadowball, 9, 9),
    ROW(55, image_enemy_ship_5_light, 21, 25),
    ROW(56, image_enemy_ship_5_shadow, 21, 25),
    ROW(57, image_enemy_ship_6_light, 46, 28),
    ROW(58, image_enemy_ship_6_shadow, 46, 28),
    ROW(59, image_box_light_1, 38, 38),
    ROW(60, image_box_light_2, 38, 38),
    ROW(61, image_box_light_3, 38, 38),
    ROW(62, image_box_light_4, 38, 38),
    ROW(63, image_box_light_5, 38, 38),
    ROW(64, image_box_light_6, 38, 38),
    ROW(65, image_box_shadow_1, 38, 38),
    ROW(66, image_box_shadow_2, 38, 38),
    ROW(67, image_box_shadow_3, 38, 38),
    ROW(68, image_box_shadow_4, 38, 38),
    ROW(69, image_box_shadow_5, 38, 38),
    ROW(70, image_box_shadow_6, 38, 38),
    ROW(71, image_box_solid_1, 38, 38),
    ROW(72, image_box_solid_2, 38, 38),
    ROW(73, image_box_solid_3, 38, 38),
    ROW(74, image_box_solid_4, 38, 38),
    ROW(75, image_box_solid_5, 38, 38),
    ROW(76, image_box_solid_6, 38, 38),
    ROW(77, image_prop_wall_left, 100, 38),
    ROW(78, image_prop_wall_right, 100, 38),
    ROW(79, image_chain_hit_light, 16, 16),
    ROW(80, image_chain_hit_shadow, 16, 16),
    ROW(81, image_explosion_light_0, 32, 32),
    ROW(82, image_explosion_light_1, 32, 32),
    ROW(83, image_explosion_light_2, 32, 32),
    ROW(84, image_explosion_light_3, 32, 32),
    ROW(85, image_explosion_light_4, 32, 32),
    ROW(86, image_explosion_light_5, 32, 32),
    ROW(87, image_explosion_shadow_0, 32, 32),
    ROW(88, image_explosion_shadow_1, 32, 32),
    ROW(89, image_explosion_shadow_2, 32, 32),
    ROW(90, image_explosion_shadow_3, 32, 32),
    ROW(91, image_explosion_shadow_4, 32, 32),
    ROW(92, image_explosion_shadow_5, 32, 32),
    ROW(93, image_powerslot, 12, 12),
    ROW(94, image_lives, 13, 12),
    ROW(95, image_titleScreen, 320, 240),
    ROW(96, image_bossWarning, 320, 96),
    ROW(97, image_boss1_enemy_ship_light, 20, 20),
    ROW(98, image_boss1_enemy_ship_shadow, 20, 20),
    ROW(99, image_boss1_grenade_light, 10, 30),
    ROW(100, image_boss1_grenade_shadow, 10, 30),
    ROW(101, image_boss2_leftShield, 39, 28),
    ROW(102, image_boss2_rightShield, 39, 28),
    ROW(103, image_boss2_leftUpperArm, 39, 40),
    ROW(104, image_boss2_rightUpperArm, 40, 40),
};

// Same rules as the list above, against bossImageSources. The opening frames of a wing have the
// size of the finished wing, 138 by 56. The shields and upper arms also have entries in the image
// table, ids 101 to 104, with the same sizes.
const Row bossImageRows[] = {
    ROW(0, bossImage_1_body, 112, 92),
    ROW(1, bossImage_1_leftarm_armed, 19, 89),
    ROW(2, bossImage_1_rightarm_armed1, 56, 61),
    ROW(3, bossImage_1_rightarm_armed2, 79, 79),
    ROW(4, bossImage_1_leftarm_nonarmed, 26, 22),
    ROW(5, bossImage_1_rightarm_nonarmed, 26, 22),
    ROW(6, bossImage_2_body, 142, 215),
    ROW(7, bossImage_2_leftShield, 39, 28),
    ROW(8, bossImage_2_rightShield, 39, 28),
    ROW(9, bossImage_2_leftArm, 63, 85),
    ROW(10, bossImage_2_rightArm, 63, 85),
    ROW(11, bossImage_2_leftUpperArm, 39, 40),
    ROW(12, bossImage_2_rightUpperArm, 40, 40),
    ROW(13, bossImage_2_leftWing, 138, 56),
    ROW(14, bossImage_2_leftWingOpening_1, 138, 56),
    ROW(15, bossImage_2_leftWingOpening_2, 138, 56),
    ROW(16, bossImage_2_leftWingOpening_3, 138, 56),
    ROW(17, bossImage_2_leftWingOpening_4, 138, 56),
    ROW(18, bossImage_2_rightWing, 138, 56),
    ROW(19, bossImage_2_rightWingOpening_1, 138, 56),
    ROW(20, bossImage_2_rightWingOpening_2, 138, 56),
    ROW(21, bossImage_2_rightWingOpening_3, 138, 56),
    ROW(22, bossImage_2_rightWingOpening_4, 138, 56),
    ROW(23, bossImage_2_rails, 76, 111),
    ROW(24, bossImage_2_hitpoint_left_1, 20, 10),
    ROW(25, bossImage_2_hitpoint_left_2, 20, 10),
    ROW(26, bossImage_2_hitpoint_left_3, 20, 10),
    ROW(27, bossImage_2_hitpoint_left_4, 20, 10),
    ROW(28, bossImage_2_hitpoint_left_5, 20, 10),
    ROW(29, bossImage_2_hitpoint_right_1, 20, 10),
    ROW(30, bossImage_2_hitpoint_right_2, 20, 10),
    ROW(31, bossImage_2_hitpoint_right_3, 20, 10),
    ROW(32, bossImage_2_hitpoint_right_4, 20, 10),
    ROW(33, bossImage_2_hitpoint_right_5, 20, 10),
};

// Apart from the single pixel at id 0 these are 320 wide. Their heights differ, and the 265 of ids
// 5 and 6 is taller than the 240-row title screen.
const Row bgImageRows[] = {
    ROW(0, image_bg1_0, 1, 1),      ROW(1, image_bg1_1, 320, 60),   ROW(2, image_bg1_2, 320, 60),
    ROW(3, image_bg1_3, 320, 60),   ROW(4, image_bg1_4, 320, 60),   ROW(5, image_bg2_0, 320, 265),
    ROW(6, image_bg2_1, 320, 265),  ROW(7, image_bg2_2, 320, 83),   ROW(8, image_bg2_3, 320, 69),
    ROW(9, image_bg2_4, 320, 114),  ROW(10, image_bg2_5, 320, 117), ROW(11, image_bg2_6, 320, 120),
    ROW(12, image_bg2_7, 320, 125),
};

#undef ROW

void expectTable(const uint16_t* const* table, int count, const Row* rows, int rowCount) {
    // Checked first and with ASSERT, since the loop below indexes the table by row and would run
    // past its end if the table were shorter.
    ASSERT_EQ(count, rowCount);
    for (int i = 0; i < rowCount; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.symbol);
        // Guards the row list itself: a row left out or swapped makes id and position disagree,
        // and the loop stops there.
        ASSERT_EQ(row.id, i);
        // Compares addresses, so two images of the same size in swapped places are still caught.
        EXPECT_EQ(table[row.id], row.image);
        EXPECT_EQ(row.image[0], row.width);
        EXPECT_EQ(row.image[1], row.height);
        EXPECT_EQ(row.image[2], defaultTransparent);
    }
}

// Words 0 and 1 are width and height; word 2 is the transparent value, so pixels start at word 3.
int pixelCount(const uint16_t* image) {
    return image[0] * image[1];
}

int transparentPixels(const uint16_t* image) {
    int count = 0;
    // The comparison adds 1 or 0. It uses the image's own word 2, so the cursor is counted by
    // 0x0001 and the table images by 0xF81F.
    for (int i = 0; i < pixelCount(image); ++i) count += image[3 + i] == image[2];
    return count;
}

// Mean perceived brightness (0..255) of the pixels that are drawn.
double meanLuminance(const uint16_t* image) {
    double sum = 0;
    int opaque = 0;
    for (int i = 0; i < pixelCount(image); ++i) {
        uint16_t c = image[3 + i];
        // Skipped pixels hold the key colour, and magenta's brightness of about 105 would pull
        // both versions of a sprite towards the same value.
        if (c == image[2]) continue;
        // Red and blue have 5 bits and green 6, each stretched to 0..255 before weighting. Shifts
        // bind tighter than &, so green is (c >> 5) & 63. For 0x001F only blue is set: 255 * 0.114
        // gives about 29.
        double red = (c >> 11) * 255.0 / 31, green = (c >> 5 & 63) * 255.0 / 63,
               blue = (c & 31) * 255.0 / 31;
        sum += 0.299 * red + 0.587 * green + 0.114 * blue;
        ++opaque;
    }
    // An image with no drawn pixel gives 0 rather than a division by zero.
    return opaque ? sum / opaque : 0;
}

// Adding an image without a row fails on the count before any entry is compared.
TEST(Images, ImageTableHasTheDesignedIdsAndSizes) {
    expectTable(imageSources, IMAGE_COUNT, imageRows, std::size(imageRows));
}

TEST(Images, BossImageTableHasTheDesignedIdsAndSizes) {
    expectTable(bossImageSources, BOSS_IMAGE_COUNT, bossImageRows, std::size(bossImageRows));
}

TEST(Images, BackgroundTableHasTheDesignedIdsAndSizes) {
    expectTable(bgImageSources, BG_IMAGE_COUNT, bgImageRows, std::size(bgImageRows));
}

// The cursor is in none of the three tables, so its size and key are checked directly. A
// transparent count below the pixel count means that at least one of the 40 pixels is drawn.
TEST(Images, CursorIsFiveByEightWithItsOwnTransparentColour) {
    EXPECT_EQ(image_cursor[0], 5);
    EXPECT_EQ(image_cursor[1], 8);
    EXPECT_EQ(image_cursor[2], 0x0001);
    EXPECT_LT(transparentPixels(image_cursor), pixelCount(image_cursor));
}

TEST(Images, KanjiCaptionsAreFiftyTwoByTwentyEight) {
    for (const uint16_t* kanji : {image_kanji_1, image_kanji_2}) {
        EXPECT_EQ(kanji[0], 52);
        EXPECT_EQ(kanji[1], 28);
        EXPECT_EQ(kanji[2], defaultTransparent);
        EXPECT_LT(transparentPixels(kanji), pixelCount(kanji));
    }
}

TEST(Images, NullImageDrawsNothing) {
    // Its size is 1 by 1 in the list above, so one transparent pixel is the whole image.
    EXPECT_EQ(transparentPixels(image_null), 1);
}

TEST(Images, EveryOtherImageDrawsSomething) {
    std::vector<const Row*> rows;
    for (const Row& row : imageRows) rows.push_back(&row);
    for (const Row& row : bossImageRows) rows.push_back(&row);
    for (const Row& row : bgImageRows) rows.push_back(&row);
    for (const Row* row : rows) {
        // The one image meant to be empty; it would fail the strict comparison with 1 < 1.
        if (row->image == image_null) continue;
        EXPECT_LT(transparentPixels(row->image), pixelCount(row->image)) << row->symbol;
    }
}

// Both checks are needed: there is one pixel, and it does not hold the key, which sets it apart
// from image_null.
TEST(Images, FirstChapterBaseLayerIsOneOpaquePixel) {
    EXPECT_EQ(pixelCount(image_bg1_0), 1);
    EXPECT_EQ(transparentPixels(image_bg1_0), 0);
}

// A single pixel holding the key among the 320 * 265 would count as transparent and let what lies
// beneath show through.
TEST(Images, SecondChapterBaseLayerIsFullyOpaque) {
    EXPECT_EQ(transparentPixels(image_bg2_0), 0);
}

// A run of light images and the shadow versions that lie `offset` ids after them.
struct PolarityRun {
    const uint16_t* const* table;
    // Light ids run from here for count entries, and each one's shadow is found by adding offset.
    int firstLight;
    int count;
    int offset;
};

// In each row offset equals count, so the shadows start straight after the last light: boxes are
// 59 to 64 light and 65 to 70 shadow. Reordering ids in the asset tables breaks these pairs. The
// solid boxes, 71 to 76, belong to no pair.
const PolarityRun polarityRuns[] = {
    {imageSources, IMAGE_PLAYER_SHIP_LIGHT, 1, 1},
    {imageSources, IMAGE_PLAYER_SHIP_POLARITYSWITCH_0_LIGHT, 1, 1},
    {imageSources, IMAGE_PLAYER_SHIP_POLARITYSWITCH_1_LIGHT, 1, 1},
    {imageSources, IMAGE_PLAYER_SHIP_INVINCIBLE_LIGHT, 1, 1},
    {imageSources, IMAGE_PLAYER_BULLET_LIGHT, 1, 1},
    {imageSources, IMAGE_PLAYER_HOMING_BULLET_LIGHT_0, 3, 3},  // power fragment frames
    {imageSources, IMAGE_ENEMY_BULLET_0_LIGHT, 1, 1},
    {imageSources, IMAGE_ENEMY_BULLET_1_LIGHT, 1, 1},
    {imageSources, IMAGE_ENEMY_BULLET_2_LIGHT, 1, 1},
    {imageSources, IMAGE_ENEMY_HOMING_BULLET_LIGHT, 1, 1},
    {imageSources, IMAGE_ENEMY_LASER_LIGHT, 1, 1},
    {imageSources, IMAGE_ENEMY_GENERATOR_LIGHT, 1, 1},
    {imageSources, IMAGE_ENEMY_WALL_LIGHT, 1, 1},
    {imageSources, IMAGE_ENEMY_SHIP_0_LIGHT, 1, 1},  // enemy ships 0 to 6 and ship 4's balls
    {imageSources, IMAGE_ENEMY_SHIP_1_LIGHT, 1, 1},
    {imageSources, IMAGE_ENEMY_SHIP_2_LIGHT, 1, 1},
    {imageSources, IMAGE_ENEMY_SHIP_3_LIGHT, 1, 1},
    {imageSources, IMAGE_ENEMY_SHIP_4_LIGHT, 1, 1},
    {imageSources, IMAGE_ENEMY_SHIP_4_LIGHTBALL, 1, 1},
    {imageSources, IMAGE_ENEMY_SHIP_5_LIGHT, 1, 1},
    {imageSources, IMAGE_ENEMY_SHIP_6_LIGHT, 1, 1},
    {imageSources, IMAGE_BOX_LIGHT_1, 6, 6},
    {imageSources, IMAGE_CHAIN_HIT_LIGHT, 1, 1},
    {imageSources, IMAGE_EXPLOSION_LIGHT_0, 6, 6},
    {imageSources, IMAGE_BOSS1_ENEMY_SHIP_LIGHT, 1, 1},
    {imageSources, IMAGE_BOSS1_GRENADE_LIGHT, 1, 1},
    // The second boss's shields and weak points: left light, right shadow.
    {imageSources, IMAGE_BOSS2_LEFT_SHIELD, 1, 1},
    {bossImageSources, BOSS_IMAGE_2_LEFT_SHIELD, 1, 1},
    {bossImageSources, BOSS_IMAGE_2_HITPOINT_LEFT_1, 5, 5},
};

TEST(Images, LightVersionsAreBrighterThanTheirShadowVersions) {
    for (const PolarityRun& run : polarityRuns)
        for (int k = 0; k < run.count; ++k) {
            // For the explosions, k = 2 compares id 81 + 2 = 83 with 83 + 6 = 89.
            int light = run.firstLight + k, shadow = light + run.offset;
            // Strictly brighter, so identical pictures fail. An entirely transparent shadow image
            // would pass here with 0, but the test that other images draw something catches that.
            EXPECT_GT(meanLuminance(run.table[light]), meanLuminance(run.table[shadow]))
                << "ids " << light << " and " << shadow;
        }
}

}  // namespace
