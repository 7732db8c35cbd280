// The open-addressed index the physics grid and contacts use: the same answers as a standard map
// through long runs of inserts and erases (erase moves entries back, which is where it can lose
// a key), and no growth within the room it was given.
#include "engine/physics/FlatIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

using furrow::FlatIndex;

TEST(FlatIndexTest, AgreesWithAStandardMapThroughInsertsAndErases) {
    // Few distinct keys in a small table: long probe runs that wrap round the end, erased in
    // every order. Cell-like keys (neighbours differ in low bits) and scattered ones.
    for (const std::uint64_t stride : {std::uint64_t{1}, std::uint64_t{1} << 21, std::uint64_t{0x9e3779b97f4a7c15}}) {
        FlatIndex index;
        std::unordered_map<std::uint64_t, std::uint32_t> expected;
        std::mt19937 random(7);
        for (int op = 0; op < 20000; ++op) {
            const std::uint64_t key = (random() % 96) * stride;
            if (random() % 3 == 0) {
                EXPECT_EQ(index.erase(key), expected.erase(key) == 1);
            } else {
                bool inserted = false;
                const auto value = static_cast<std::uint32_t>(op);
                index.insert(key, value, &inserted);
                EXPECT_EQ(inserted, expected.emplace(key, value).second);
            }
            ASSERT_EQ(index.size(), expected.size());
            if (op % 97 == 0)
                for (std::uint64_t k = 0; k < 96; ++k) {
                    const auto it = expected.find(k * stride);
                    const std::uint32_t* found = index.find(k * stride);
                    ASSERT_EQ(found != nullptr, it != expected.end()) << "key " << k << " after op " << op;
                    if (found) {
                        EXPECT_EQ(*found, it->second);
                    }
                }
        }
        index.clear();
        EXPECT_TRUE(index.empty());
        EXPECT_EQ(index.find(0), nullptr);
    }
}

TEST(FlatIndexTest, KeepsItsRoomThroughInsertsAndErasesWithinIt) {
    FlatIndex index;
    index.reserve(100);
    const std::size_t room = index.room();
    ASSERT_GE(room, 100u);
    for (int round = 0; round < 50; ++round) {
        for (std::uint32_t k = 0; k < 100; ++k) index[round * 1000ull + k] = k;
        EXPECT_EQ(index.room(), room);
        for (std::uint32_t k = 0; k < 100; ++k) ASSERT_TRUE(index.erase(round * 1000ull + k));
    }
    EXPECT_TRUE(index.empty());
}
