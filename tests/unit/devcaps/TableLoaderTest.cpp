// The loader against MDT libraries that misreport: the library is an outside component, and
// a count or size that does not add up must fail the load rather than size a buffer wrongly.

#include "devcaps/TableLoader.h"
#include "DevcapsTestRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace qlx::devcaps {
namespace {

using test::Paper;

// What the stand-in library reports on each call, and what it saw.
struct LibraryScript {
    // Each flag below, when false, makes the matching scripted call return 0.
    bool openOk = true;
    bool modelOk = true;
    std::vector<uint8_t> papers; // the records it copies out
    // Keeping the sizing answer apart from the copying answer lets a case report one table size
    // first and a different one later.
    uint32_t firstCount = 0;     // reported by the sizes call
    uint32_t firstNeeded = 0;
    uint32_t secondCount = 0; // reported by the records call
    uint32_t secondNeeded = 0;
    bool secondOk = true;

    // Every test reassigns gScript, which zeroes these counters, so they count only the calls made
    // after that reset.
    int opens = 0;
    int closes = 0;
    int recordCalls = 0;
    // This is the size of the last buffer the loader offered for records, so a test can check that
    // the buffer was sized from the reported byte count.
    uint32_t recordBufferSize = 0;
};

// The function table holds plain function pointers with no context argument, so the scripted calls
// share their script through this global.
LibraryScript gScript;
// Only the address matters: Open hands it out as the handle, and the other calls refuse any other
// handle.
int gHandle;

int Open(void** handle, const char* name) {
    ++gScript.opens;
    *handle = nullptr;
    // Open fails for any name other than the one the tests load, and also when the script says so;
    // in both cases the handle stays null.
    if (!gScript.openOk || std::strcmp(name, "QLX530Ead.mdt") != 0)
        return 0;
    *handle = &gHandle;
    return 1;
}

int Close(void* handle) {
    ++gScript.closes;
    // Every call is counted, even one with a wrong handle.
    return handle == &gHandle ? 1 : 0;
}

int ReadModel(void* handle, int which, void* buffer, uint32_t size, uint32_t*) {
    // The model record is filled only for selector 1 and a buffer of at least kModelRecordBytes;
    // the unnamed last argument is ignored.
    if (handle != &gHandle || which != 1 || size < kModelRecordBytes || !gScript.modelOk)
        return 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    bytes[0] = 0x35;
    bytes[1] = 0x46;
    // Each pair is stored low byte first: 44 + 1 x 256 = 300, the resolutionY the first test
    // expects.
    bytes[98] = 44; // 300 dpi
    bytes[99] = 1;
    bytes[100] = 44;
    bytes[101] = 1;
    return 1;
}

int ReadPapers(void* handle, int which, void* buffer, uint32_t size, uint32_t* needed,
               uint32_t* count) {
    if (handle != &gHandle || which != 1)
        return 0;
    // A null buffer marks the sizing call, which answers with the first values and copies nothing.
    if (buffer == nullptr) {
        *needed = gScript.firstNeeded;
        *count = gScript.firstCount;
        return 1;
    }
    ++gScript.recordCalls;
    gScript.recordBufferSize = size;
    *needed = gScript.secondNeeded;
    *count = gScript.secondCount;
    // Count and size are written out even on this failure return.
    if (!gScript.secondOk)
        return 0;
    // At most the offered size is copied; when the script holds fewer bytes than the counts say,
    // the rest of the buffer keeps whatever the loader put there.
    std::memcpy(buffer, gScript.papers.data(),
                gScript.papers.size() < size ? gScript.papers.size() : size);
    return 1;
}

MdtFunctionTable Library() {
    MdtFunctionTable table{};
    table.size = sizeof table;
    table.open = &Open;
    table.close = &Close;
    table.readModelData = &ReadModel;
    table.readPapers = &ReadPapers;
    return table;
}

// A consistent library holding three papers.
LibraryScript Consistent() {
    LibraryScript script;
    // The group checks in the first test depend on the records coming in this order.
    script.papers = test::Concatenate({Paper(75, 513), Paper(74, 514), Paper(8, 515)});
    script.firstCount = script.secondCount = 3;
    script.firstNeeded = script.secondNeeded = 3 * kPaperRecordBytes;
    return script;
}

TEST(TableLoaderTest, ReadsModelAndPapersAndClosesTheTable) {
    gScript = Consistent();
    CapabilityTables tables;
    ASSERT_TRUE(TableLoader::Load(Library(), "QLX530Ead.mdt", tables));
    EXPECT_EQ(tables.Model().seriesByte, 0x35);
    EXPECT_EQ(tables.Model().modelByte, 0x46);
    EXPECT_EQ(tables.Model().resolutionY, 300);
    EXPECT_EQ(tables.PaperCount(), 3u);
    EXPECT_EQ(tables.GroupOf(PaperGroup::A).papers.at(0).paperSize, 515);
    EXPECT_EQ(tables.GroupOf(PaperGroup::C).papers.at(1).paperSize, 514);
    // The buffer offered for the records equals the reported byte count, 3 x kPaperRecordBytes.
    EXPECT_EQ(gScript.recordBufferSize, 3 * kPaperRecordBytes);
    EXPECT_EQ(gScript.closes, 1);
}

struct FailureCase {
    const char* name;
    void (*change)(LibraryScript&);
    bool recordsAsked; // whether the loader may go as far as reading the records
};

class TableLoaderFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TableLoaderFailureTest, LoadFailsAndLeavesTheTablesAsTheyWere) {
    // A good first load fills the tables with three papers, so the test can see that a failed
    // second load leaves them.
    gScript = Consistent();
    CapabilityTables tables;
    ASSERT_TRUE(TableLoader::Load(Library(), "QLX530Ead.mdt", tables));
    // Resetting the script zeroes the counters, so opens, closes and recordCalls below count only
    // the failing load.
    gScript = Consistent();
    // The script now holds one record; if the failed load wrote into the tables, PaperCount would
    // no longer be 3.
    gScript.papers = test::Concatenate({Paper(75, 700)});
    GetParam().change(gScript);
    EXPECT_FALSE(TableLoader::Load(Library(), "QLX530Ead.mdt", tables));
    EXPECT_EQ(tables.PaperCount(), 3u);
    // recordCalls counts only copying calls, so any case whose sizes are refused must stop after
    // the sizing call.
    EXPECT_EQ(gScript.recordCalls > 0, GetParam().recordsAsked);
    // The table is closed whenever it was opened.
    EXPECT_EQ(gScript.closes, gScript.openOk ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TableLoaderFailureTest,
    ::testing::Values(
        FailureCase{"open fails", [](LibraryScript& s) { s.openOk = false; }, false},
        FailureCase{"model data fails", [](LibraryScript& s) { s.modelOk = false; }, false},
        FailureCase{"no papers", [](LibraryScript& s) { s.firstCount = s.firstNeeded = 0; }, false},
        FailureCase{"count without size", [](LibraryScript& s) { s.firstNeeded = 0; }, false},
        // A size too small for the count would have the records copied past the buffer.
        FailureCase{"size below count x 252", [](LibraryScript& s) { s.firstNeeded = 252; }, false},
        FailureCase{"size above count x 252", [](LibraryScript& s) { s.firstNeeded = 4 * 252; },
                    false},
        FailureCase{"count x 252 past 32 bits",
                    [](LibraryScript& s) {
                        // 0x04100001 x 252 = 0x3FFC000FC, which cut to 32 bits is 0xFFC000FC
                        // (4,290,773,244); a 32-bit product would match this size, so only a wider
                        // check refuses it.
                        s.firstCount = 0x04100001;
                        s.firstNeeded = static_cast<uint32_t>(0x04100001ull * 252);
                    },
                    false},
        FailureCase{"more papers than 16-bit counts hold",
                    [](LibraryScript& s) {
                        // 0x10000 is 65536, one past what a 16-bit count holds, while 65536 x 252
                        // = 16,515,072 fits and agrees with the count, so only the count limit
                        // refuses it.
                        s.firstCount = 0x10000;
                        s.firstNeeded = 0x10000 * 252;
                    },
                    false},
        FailureCase{"table grew between the calls",
                    [](LibraryScript& s) {
                        // The sizing call says three records and the copying call says four;
                        // records were already asked for, so recordsAsked is true.
                        s.secondCount = 4;
                        s.secondNeeded = 4 * 252;
                    },
                    true},
        FailureCase{"table shrank between the calls",
                    [](LibraryScript& s) {
                        s.secondCount = 2;
                        s.secondNeeded = 2 * 252;
                    },
                    true},
        FailureCase{"records fail", [](LibraryScript& s) { s.secondOk = false; }, true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) {
        // Parameter names may hold only letters, digits and underscores, so "size below count x
        // 252" becomes size_below_count_x_252.
        std::string name = info.param.name;
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(TableLoaderTest, AnEmptyEntryOrNameFailsBeforeAnyCall) {
    gScript = Consistent();
    CapabilityTables tables;
    MdtFunctionTable partial = Library();
    // Without the records entry the load must be refused before Open, and a null name likewise, so
    // opens stays 0 across both calls.
    partial.readPapers = nullptr;
    EXPECT_FALSE(TableLoader::Load(partial, "QLX530Ead.mdt", tables));
    EXPECT_FALSE(TableLoader::Load(Library(), nullptr, tables));
    EXPECT_EQ(gScript.opens, 0);
}

TEST(TableLoaderTest, FunctionRecordIs40BytesSayingSo) {
    MdtFunctionRecord record;
    // The record is expected to be 40 bytes and, when made with no arguments, to carry its own
    // size in table.size with no entries filled.
    EXPECT_EQ(sizeof record, 40u);
    EXPECT_EQ(record.table.size, 40u);
    EXPECT_EQ(record.table.open, nullptr);
}

} // namespace
} // namespace qlx::devcaps
