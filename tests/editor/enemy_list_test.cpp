// The enemy list over the map file's enemy section: parse and write back,
// add, delete, field changes, drags, the limits and Tab order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/model/enemy_list.h"
#include "tests/support/enemy_fixtures.h"
#include "formats/map_file.h"
#include "tests/converter/sample_cartridge.h"

namespace {

using fixture::enemy;

// Art_load bytes 11 22 33 44 55 66 and the given records.
Bytes section(const std::vector<Enemy>& enemies) {
    Bytes b = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, uint8_t(enemies.size())};
    for (const Enemy& e : enemies) {
        b.push_back(e.kind);
        b.push_back(e.second);
        append_be16(b, e.parameter);
        append_be16(b, e.x);
        append_be16(b, e.y);
    }
    return b;
}

// The list parsed from section(enemies).
EnemyList list_of(const std::vector<Enemy>& enemies) {
    Result<EnemyList> r = parse_enemy_section(section(enemies));
    EXPECT_TRUE(r.ok()) << r.message();
    return r.value();
}

}  // namespace

TEST(EnemyList, ParsesRecordsWithBigEndianWords) {
    const Bytes b = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 2,                 //
                     0x09, 0x7F, 0x12, 0x34, 0x01, 0x40, 0x00, 0xC8,        //
                     0x30, 0x00, 0xFF, 0xFE, 0xFF, 0xFF, 0x80, 0x01};
    Result<EnemyList> r = parse_enemy_section(b);
    ASSERT_TRUE(r.ok()) << r.message();
    const EnemyList& l = r.value();
    EXPECT_TRUE(l.has_header);
    EXPECT_EQ(Bytes(l.art_load, l.art_load + 6), Bytes({0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}));
    ASSERT_EQ(l.enemies.size(), 2u);
    EXPECT_EQ(l.enemies[0], enemy(9, 0x0140, 0x00C8, 0x7F, 0x1234));
    EXPECT_EQ(l.enemies[1], enemy(0x30, 0xFFFF, 0x8001, 0x00, 0xFFFE));
    EXPECT_EQ(write_enemy_section(l), b);
    EXPECT_EQ(enemy_section_size(l), b.size());
}

TEST(EnemyList, ShortSectionHasNoHeaderAndComesBackAsItWas) {
    for (const Bytes& b : {Bytes{}, Bytes{1, 2, 3}, Bytes{1, 2, 3, 4, 5, 6}}) {
        Result<EnemyList> r = parse_enemy_section(b);
        ASSERT_TRUE(r.ok());
        EXPECT_FALSE(r.value().has_header);
        EXPECT_TRUE(r.value().enemies.empty());
        EXPECT_EQ(write_enemy_section(r.value()), b);
    }
    // Seven bytes is the smallest section with a header: no enemies.
    Result<EnemyList> seven = parse_enemy_section(section({}));
    ASSERT_TRUE(seven.ok());
    EXPECT_TRUE(seven.value().has_header);
    EXPECT_EQ(write_enemy_section(seven.value()), section({}));
}

TEST(EnemyList, RefusesLengthThatDisagreesWithCount) {
    Bytes longer = section({enemy(1)});
    longer.push_back(0);
    Bytes shorter = section({enemy(1), enemy(2)});
    shorter.pop_back();
    Bytes count_too_big = section({enemy(1)});
    count_too_big[6] = 2;
    for (const Bytes& b : {longer, shorter, count_too_big}) {
        Result<EnemyList> r = parse_enemy_section(b);
        ASSERT_FALSE(r.ok()) << b.size();
        EXPECT_EQ(r.problem().section, "enemy layout");
        EXPECT_NE(r.message().find(std::to_string(b.size()) + " bytes"), std::string::npos) << r.message();
    }
}

TEST(EnemyList, AddAppendsAndDeleteKeepsTheOthersInOrder) {
    EnemyList l = list_of({enemy(1, 10), enemy(2, 20), enemy(3, 30)});
    EXPECT_EQ(add_enemy(l, enemy(4, 40), 100), nullptr);
    ASSERT_EQ(l.enemies.size(), 4u);
    EXPECT_EQ(l.enemies.back(), enemy(4, 40));
    EXPECT_TRUE(delete_enemy(l, 1));
    ASSERT_EQ(l.enemies.size(), 3u);
    EXPECT_EQ(l.enemies[0].kind, 1);
    EXPECT_EQ(l.enemies[1].kind, 3);
    EXPECT_EQ(l.enemies[2].kind, 4);
    EXPECT_FALSE(delete_enemy(l, 3));
    EXPECT_EQ(l.enemies.size(), 3u);
    const Bytes b = write_enemy_section(l);
    EXPECT_EQ(b[6], 3);
    EXPECT_EQ(b.size(), 7u + 24u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), Bytes({0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));
}

TEST(EnemyList, LimitsRefuseAndChangeNothing) {
    // 255 enemies: the count byte is full.
    std::vector<Enemy> many(255, enemy(9, 16, 16));
    EnemyList full = list_of(many);
    EXPECT_STREQ(add_enemy(full, enemy(1), 1000), enemy_count_full_message);
    EXPECT_EQ(full.enemies.size(), 255u);
    EXPECT_EQ(write_enemy_section(full), section(many));

    // 254 take one more, not two.
    EnemyList almost = list_of(std::vector<Enemy>(254, enemy(9)));
    EXPECT_STREQ(enemy_room_refusal(almost, 2, 1000), enemy_count_full_message);
    EXPECT_EQ(add_enemy(almost, enemy(1), 1000), nullptr);
    EXPECT_EQ(almost.enemies.size(), 255u);

    // The map file: a record more must not pass 65535 bytes.
    EnemyList some = list_of({enemy(1)});
    EXPECT_EQ(enemy_room_refusal(some, 1, 65535 - 8), nullptr);
    EXPECT_STREQ(add_enemy(some, enemy(2), 65535 - 7), map_file_full_message);
    EXPECT_EQ(some.enemies.size(), 1u);
    EXPECT_STREQ(enemy_room_refusal(some, 2, 65535 - 15), map_file_full_message);
    EXPECT_EQ(enemy_room_refusal(some, 0, 70000), nullptr) << "adding nothing always fits";

    // No header: no enemy at all, and it says so before any other reason.
    EnemyList empty = parse_enemy_section(Bytes{}).value();
    EXPECT_STREQ(add_enemy(empty, enemy(1), 100), no_enemy_header_message);
    EXPECT_TRUE(empty.enemies.empty());
    EXPECT_TRUE(write_enemy_section(empty).empty());
    EXPECT_STREQ(enemy_room_refusal(empty, 300, 70000), no_enemy_header_message);
}

TEST(EnemyList, MessagesUseOnlyTheFontsCharactersAndFitTheLine) {
    for (const char* m : {enemy_count_full_message, map_file_full_message, no_enemy_header_message}) {
        const std::string s = m;
        EXPECT_LE(s.size(), 60u) << s;
        for (char c : s)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        std::string(" .,!?'").find(c) != std::string::npos)
                << s << ": '" << c << "'";
    }
}

TEST(EnemyList, PixelBoundsCoverTheGridAndTheExtraRows) {
    const PixelBounds b = pixel_bounds(2, 0x80 | 3);  // 2 x 3 screens, 4 extra rows
    EXPECT_EQ(b.last_x, 2 * 320 - 1);
    EXPECT_EQ(b.last_y, 3 * 224 + 2 * 32 - 1);
    const PixelBounds wide = pixel_bounds(234, 1);  // 74880 pixels: the record holds 16 bits
    EXPECT_EQ(wide.last_x, 0xFFFF);
    EXPECT_EQ(wide.last_y, 223);
}

struct FieldCase {
    EnemyField field;
    int step;
    int start;
    int expected;
};

TEST(EnemyList, FieldChanges) {
    const PixelBounds bounds = pixel_bounds(2, 1);  // X 0..639, Y 0..223
    const FieldCase cases[] = {
        {EnemyField::kind, enemy_step_plus, 0, 1},
        {EnemyField::kind, enemy_step_plus, 36, 0},
        {EnemyField::kind, enemy_step_minus, 0, 36},
        {EnemyField::kind, enemy_step_minus, 36, 35},
        {EnemyField::kind, enemy_step_asterisk, 30, 9},
        {EnemyField::kind, enemy_step_slash, 5, 26},
        {EnemyField::kind, enemy_step_asterisk, 20, 36},
        {EnemyField::kind, enemy_step_plus, 37, 0},     // loaded past the table
        {EnemyField::kind, enemy_step_minus, 37, 36},
        {EnemyField::kind, enemy_step_plus, 255, 0},
        {EnemyField::kind, enemy_step_minus, 200, 36},
        {EnemyField::kind, enemy_step_asterisk, 100, 0},
        {EnemyField::kind, enemy_step_slash, 100, 36},
        {EnemyField::second, enemy_step_plus, 0xFF, 0x00},
        {EnemyField::second, enemy_step_minus, 0x00, 0xFF},
        {EnemyField::second, enemy_step_asterisk, 0xF8, 0x08},
        {EnemyField::second, enemy_step_slash, 0x05, 0xF5},
        {EnemyField::parameter, enemy_step_plus, 0xFFFF, 0x0000},
        {EnemyField::parameter, enemy_step_minus, 0x0000, 0xFFFF},
        {EnemyField::parameter, enemy_step_asterisk, 0x00FF, 0x010F},
        {EnemyField::parameter, enemy_step_slash, 0x0008, 0xFFF8},
        {EnemyField::x, enemy_step_plus, 100, 101},
        {EnemyField::x, enemy_step_minus, 0, 0},
        {EnemyField::x, enemy_step_slash, 10, 0},
        {EnemyField::x, enemy_step_plus, 639, 639},
        {EnemyField::x, enemy_step_asterisk, 630, 639},
        {EnemyField::x, enemy_step_minus, 5000, 639},   // loaded outside: into the map
        {EnemyField::x, enemy_step_plus, 0xFFFF, 639},
        {EnemyField::y, enemy_step_asterisk, 200, 216},
        {EnemyField::y, enemy_step_asterisk, 210, 223},
        {EnemyField::y, enemy_step_plus, 223, 223},
        {EnemyField::y, enemy_step_minus, 1, 0},
        {EnemyField::y, enemy_step_slash, 300, 223},
    };
    for (const FieldCase& c : cases) {
        Enemy e = enemy(3, 50, 60, 7, 0x0102);
        switch (c.field) {
            case EnemyField::kind: e.kind = uint8_t(c.start); break;
            case EnemyField::second: e.second = uint8_t(c.start); break;
            case EnemyField::parameter: e.parameter = uint16_t(c.start); break;
            case EnemyField::x: e.x = uint16_t(c.start); break;
            case EnemyField::y: e.y = uint16_t(c.start); break;
        }
        Enemy want = e;
        switch (c.field) {
            case EnemyField::kind: want.kind = uint8_t(c.expected); break;
            case EnemyField::second: want.second = uint8_t(c.expected); break;
            case EnemyField::parameter: want.parameter = uint16_t(c.expected); break;
            case EnemyField::x: want.x = uint16_t(c.expected); break;
            case EnemyField::y: want.y = uint16_t(c.expected); break;
        }
        EXPECT_EQ(change_enemy_field(e, c.field, c.step, bounds), want)
            << "field " << int(c.field) << " step " << c.step << " from " << c.start;
    }
}

TEST(EnemyList, SelectorWrapsOverTheFiveFields) {
    EXPECT_EQ(next_enemy_field(EnemyField::kind, 1), EnemyField::second);
    EXPECT_EQ(next_enemy_field(EnemyField::y, 1), EnemyField::kind);
    EXPECT_EQ(next_enemy_field(EnemyField::kind, -1), EnemyField::y);
    EXPECT_EQ(next_enemy_field(EnemyField::x, -1), EnemyField::parameter);
}

TEST(EnemyList, DragStopsAtTheMapsEdgesAndKeepsAnUnmovedLoadedPosition) {
    const PixelBounds bounds = pixel_bounds(1, 1);  // X 0..319, Y 0..223
    EXPECT_EQ(drag_enemy(enemy(1, 100, 100), 5, -7, bounds), enemy(1, 105, 93));
    EXPECT_EQ(drag_enemy(enemy(1, 20, 10), -40, -40, bounds), enemy(1, 0, 0));
    EXPECT_EQ(drag_enemy(enemy(1, 300, 200), 40, 40, bounds), enemy(1, 319, 223));
    // Loaded outside the map: a coordinate that does not move is kept.
    EXPECT_EQ(drag_enemy(enemy(1, 5000, 100), 0, 3, bounds), enemy(1, 5000, 103));
    EXPECT_EQ(drag_enemy(enemy(1, 5000, 100), -1, 0, bounds), enemy(1, 319, 100));
    EXPECT_EQ(drag_enemy(enemy(1, 5000, 60000), 0, 0, bounds), enemy(1, 5000, 60000));
}

TEST(EnemyList, TabOrderWrapsInListOrder) {
    EXPECT_EQ(cycle_enemy(0, -1, 1), -1);
    EXPECT_EQ(cycle_enemy(0, -1, -1), -1);
    EXPECT_EQ(cycle_enemy(3, -1, 1), 0);
    EXPECT_EQ(cycle_enemy(3, -1, -1), 2);
    EXPECT_EQ(cycle_enemy(3, 0, 1), 1);
    EXPECT_EQ(cycle_enemy(3, 2, 1), 0);
    EXPECT_EQ(cycle_enemy(3, 0, -1), 2);
    EXPECT_EQ(cycle_enemy(3, 1, -1), 0);
    EXPECT_EQ(cycle_enemy(1, 0, 1), 0);
    EXPECT_EQ(cycle_enemy(3, 7, 1), 0) << "a stale selection starts again";
}

// Every map of the sample cartridge: the enemy section parses and comes
// back byte for byte, as does the whole file with the section rewritten.
TEST(EnemyList, SampleMapsWriteBackByteIdentical) {
    SampleCartridge& sample = SampleCartridge::get();
    ASSERT_EQ(sample.build_status, 0) << sample.build_output;
    ASSERT_FALSE(sample.map_files.empty());
    size_t with_enemies = 0;
    for (const auto& entry : sample.map_files) {
        SCOPED_TRACE("map " + SampleCartridge::hex2(entry.first));
        Result<MapFile> map = parse_map_file(entry.second);
        ASSERT_TRUE(map.ok()) << map.message();
        Result<EnemyList> list = parse_enemy_section(map.value().enemies);
        ASSERT_TRUE(list.ok()) << list.message();
        EXPECT_EQ(write_enemy_section(list.value()), map.value().enemies);
        EXPECT_EQ(enemy_section_size(list.value()), map.value().enemies.size());
        if (!list.value().enemies.empty()) ++with_enemies;

        MapFile again = map.value();
        again.enemies = write_enemy_section(list.value());
        Result<Bytes> written = write_map_file(again, map_header_size_five_words);
        ASSERT_TRUE(written.ok()) << written.message();
        EXPECT_EQ(written.value(), entry.second);
    }
    EXPECT_GT(with_enemies, 0u) << "the sample has maps with enemies";
}
