/*
 * Holds the memory store and the SQLite store to one contract: how values read as int and float,
 * which keys are kept, and how groups of writes succeed or fail. The typed fixture gets its store
 * from a maker and hands it back to reopen it. Most checks therefore run twice, once as written
 * and once after reopening, which for SQLite means closing the file and reading it again.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/temporary_folder.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/sqlite_settings_store.h"

namespace engine {
namespace {

// Gives a store and can reopen it; reopening the memory store keeps the same object, so both
// implementations run the same checks, and the file store also proves they survive a restart.
struct MemoryStoreMaker {
    // Moves the store out, so the maker holds nothing until keep gives it back. A second open
    // without keep would make a new, empty store.
    std::unique_ptr<SettingsStore> open() {
        if (!store) {
            store = std::make_unique<MemorySettingsStore>();
        }
        return std::move(store);
    }
    void keep(std::unique_ptr<SettingsStore> kept) { store = std::move(kept); }
    std::unique_ptr<SettingsStore> store;
};

struct SqliteStoreMaker {
    std::unique_ptr<SettingsStore> open() {
        return std::make_unique<SqliteSettingsStore>(dir.path() / "settings.db");
    }
    // The unnamed parameter owns the old store and destroys it, which closes the file. Only the
    // file in dir carries the settings over to the next open.
    void keep(std::unique_ptr<SettingsStore>) {}
    engine::TemporaryFolder dir;
};

template <typename Maker>
class SettingsStoreContract : public ::testing::Test {
protected:
    // Closes the store and opens it again.
    void reopen() {
        // Must come before open: the SQLite store refuses a file that another store still holds.
        maker.keep(std::move(store));
        store = maker.open();
    }

    // Declared before store, whose initializer calls it. Members die in reverse order, so the
    // store closes before the maker removes its folder.
    Maker maker;
    std::unique_ptr<SettingsStore> store = maker.open();
};

using Makers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
TYPED_TEST_SUITE(SettingsStoreContract, Makers);

// Compares bits because == calls 0.0f and -0.0f equal, and the sign of zero has to survive
// storage.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Picks the setter by the kind the value holds, so a table row can mix int and float writes to one
// key.
void write(SettingsStore& store, const std::string& key, const StoredValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        store.setInt(key, *i);
    } else {
        store.setFloat(key, std::get<float>(value));
    }
}

struct CrossReadCase {
    const char* name;
    std::vector<StoredValue> writes;  // to one key, in order; the last one is what stays
    int asInt;
    float asFloat;
};

const float kInf = std::numeric_limits<float>::infinity();

// Each row gives the writes and then both readings of the last one. INT_MAX is 2147483647, which a
// float cannot hold, so it reads as the nearest one, 2147483648. The other way, 1e10f is beyond
// the int range and reads as INT_MAX instead of overflowing.
const CrossReadCase kCrossReads[] = {
    {"int", {7}, 7, 7.0f},
    {"negative int", {-5}, -5, -5.0f},
    {"largest int rounds to nearest float", {INT_MAX}, INT_MAX, 2147483648.0f},
    {"float truncates", {2.75f}, 2, 2.75f},
    {"negative float truncates toward zero", {-2.75f}, -2, -2.75f},
    {"float above int range saturates", {1e10f}, INT_MAX, 1e10f},
    {"float below int range saturates", {-1e10f}, INT_MIN, -1e10f},
    {"infinity saturates", {kInf}, INT_MAX, kInf},
    {"float overwrites int", {3, 0.5f}, 0, 0.5f},
    {"int overwrites float", {0.5f, 3}, 3, 3.0f},
    {"equal number of the other kind still changes the kind", {1, 1.0f}, 1, 1.0f},
    {"negative zero is not zero", {0.0f, -0.0f}, 0, -0.0f},
};

TYPED_TEST(SettingsStoreContract, ReadsEachWrittenValueAsIntAndFloat) {
    for (const CrossReadCase& c : kCrossReads) {
        SCOPED_TRACE(c.name);
        for (const StoredValue& value : c.writes) {
            // All cases write to the same key without clearing it, so each also overwrites the one
            // before, and entries() must stay at one.
            write(*this->store, "k", value);
        }
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
            EXPECT_EQ(this->store->getInt("k"), c.asInt);
            EXPECT_TRUE(sameBits(this->store->getFloat("k"), c.asFloat))
                << this->store->getFloat("k");
            auto entries = this->store->entries();
            ASSERT_EQ(entries.size(), 1u);
            // The readings alone cannot show the kind: after {1, 1.0f} both getters would give the
            // same answers for a stored int 1. The entry itself has to be compared.
            EXPECT_TRUE(sameStoredValue(entries[0].second, c.writes.back()));
            this->reopen();
        }
    }
}

TYPED_TEST(SettingsStoreContract, KeepsArbitraryKeysApartAndListsThemSorted) {
    // The length is needed because a plain literal would end at the NUL: 3 + 1 + 6 = 10
    // characters.
    const std::string nulInside("nul\0inside", 10);
    this->store->setInt("coinsCounter", 250);
    this->store->setInt("Car2", 2);
    this->store->setInt("Car10", 1);
    this->store->setFloat("Volume", 0.25f);
    this->store->setInt("'; DROP TABLE settings; --", 3);
    this->store->setInt(nulInside, 4);
    this->store->setInt(std::string_view(), 5);  // an empty view without data
    // Replaces the 2 from above, so eight writes leave seven entries.
    this->store->setInt("Car2", 1);

    // Sorted by character code, not by number or alphabet: the empty key first, the quote before
    // letters, Car10 before Car2 because '1' is below '2', and capitals before small letters.
    const std::vector<std::pair<std::string, StoredValue>> expected = {
        {"", 5},           {"'; DROP TABLE settings; --", 3},
        {"Car10", 1},      {"Car2", 1},
        {"Volume", 0.25f}, {"coinsCounter", 250},
        {nulInside, 4},
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        auto entries = this->store->entries();
        ASSERT_EQ(entries.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(entries[i].first, expected[i].first);
            EXPECT_TRUE(sameStoredValue(entries[i].second, expected[i].second)) << i;
        }
        EXPECT_TRUE(this->store->hasKey(nulInside));
        // Would be found if a key were cut at its NUL.
        EXPECT_FALSE(this->store->hasKey("nul"));
        EXPECT_FALSE(this->store->hasKey("Level"));
        // A missing key reads as zero of either kind, so only hasKey tells it from a stored zero.
        EXPECT_EQ(this->store->getInt("Level"), 0);
        EXPECT_TRUE(sameBits(this->store->getFloat("Level"), 0.0f));
        this->reopen();
    }
}

TYPED_TEST(SettingsStoreContract, KeepsEveryKeyOfAStoreFarLargerThanTheGames) {
    constexpr int keys = 500;
    for (int key = 0; key < keys; ++key) {
        this->store->setInt("key" + std::to_string(key), key);
    }
    // Overwrites one key among many; the count must stay at 500 and the neighbours must keep their
    // values.
    this->store->setInt("key7", -7);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        ASSERT_EQ(this->store->entries().size(), static_cast<std::size_t>(keys));
        for (int key = 0; key < keys; ++key) {
            EXPECT_EQ(this->store->getInt("key" + std::to_string(key)), key == 7 ? -7 : key);
        }
        // One past the last key written, which is key499.
        EXPECT_FALSE(this->store->hasKey("key500"));
        this->reopen();
    }
}

TYPED_TEST(SettingsStoreContract, RefusesNaNAndKeepsTheOldValue) {
    this->store->setFloat("Volume", 1.5f);
    EXPECT_THROW(this->store->setFloat("Volume", std::nanf("")), std::invalid_argument);
    // Reopening shows that the refused write did not reach the file either.
    this->reopen();
    EXPECT_EQ(this->store->getFloat("Volume"), 1.5f);
}

// A group is kept whole or not at all; reads inside see its writes; an inner group joins the
// outer one; a failed group leaves every key, the kinds included, as before, also after a
// reopen.
TYPED_TEST(SettingsStoreContract, GroupsOfWritesAreKeptWholeOrNotAtAll) {
    // Valid only until reopen, which may replace the object; the checks after it go through
    // this->store again.
    SettingsStore& store = *this->store;
    store.setInt("Level", 3);
    store.setFloat("Volume", 0.5f);
    const auto before = store.entries();
    EXPECT_THROW(store.transaction([&] {
        store.setInt("Level", 4);
        store.setInt("levelPassed", 2);
        // The inner group finishes, yet the outer throw must undo it as well. It also turns Volume
        // from a float into an int, so the old kind has to come back with the old value.
        store.transaction([&] { store.setInt("Volume", 1); });
        // A read inside the group sees the 4, although it is undone afterwards.
        EXPECT_EQ(store.getInt("Level"), 4);
        throw std::runtime_error("the disk is full");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.entries(), before);

    store.transaction([&] {
        store.setInt("Level", 4);
        store.transaction([&] { store.setInt("coinsCounter", 250); });
    });
    this->reopen();
    EXPECT_EQ(this->store->getInt("Level"), 4);
    EXPECT_EQ(this->store->getInt("coinsCounter"), 250);
    // Written only in the failed group, so it must not turn up after the later group is kept and
    // the store reopened.
    EXPECT_FALSE(this->store->hasKey("levelPassed"));
    EXPECT_EQ(this->store->getFloat("Volume"), 0.5f);
}

// Each test has a fixture of its own with a new maker, so no keys from the other tests can show
// here.
TYPED_TEST(SettingsStoreContract, StartsEmpty) {
    EXPECT_FALSE(this->store->hasKey("coinsCounter"));
    EXPECT_EQ(this->store->getInt("coinsCounter"), 0);
    EXPECT_TRUE(this->store->entries().empty());
}

}  // namespace
}  // namespace engine
