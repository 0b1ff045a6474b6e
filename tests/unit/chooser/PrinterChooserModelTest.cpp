/*
 * Tests PrinterChooserModel, built from a spooler's printer list and a flag saying whether that
 * list could be read. Choices keeps only printers whose driver maps to one of the five models, in
 * spooler order. EmptyText explains how to set a printer up when nothing is offered. CommandFor
 * builds the command line for the chosen index.
 */
#include "chooser/PrinterChooserModel.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

using platform::PrinterInfo;

// "Almost" lacks the model suffix and the laser has a foreign driver, so only two of the four
// remain; the lower-case driver still counts.
TEST(PrinterChooserModelTest, OffersThePrintersOfTheFiveModelsInTheSpoolersOrder) {
    const std::vector<PrinterInfo> printers = {
        {"Office laser", "Generic Laser 9000", "LPT1"},
        {"Shipping", "quellix lt-5300ew", "USB004"},
        {"Desk", "Quellix LT-4100A", "COM3"},
        {"Almost", "Quellix LT-5300", "USB001"},
    };
    const PrinterChooserModel model(printers, true);
    ASSERT_EQ(model.Choices().size(), 2u);
    EXPECT_EQ(model.Choices()[0].queue, "Shipping");
    EXPECT_EQ(model.Choices()[0].model, "quellix lt-5300ew");
    EXPECT_EQ(model.Choices()[0].port, "USB004");
    EXPECT_EQ(model.Choices()[1].queue, "Desk");
    EXPECT_EQ(model.EmptyText(), "");
    // The directory and the program name are joined with a slash, and the queue name is the only
    // argument; an index past the end or below zero gives an empty vector.
    EXPECT_EQ(model.CommandFor("/usr/bin", 1),
              (std::vector<std::string>{"/usr/bin/qlx5srct", "Desk"}));
    EXPECT_TRUE(model.CommandFor("/usr/bin", 2).empty());
    EXPECT_TRUE(model.CommandFor("/usr/bin", -1).empty());
}

TEST(PrinterChooserModelTest, WithoutAPrinterItSaysHowToAddOne) {
    const PrinterChooserModel none({{"Office laser", "Generic Laser 9000", "LPT1"}}, true);
    EXPECT_TRUE(none.Choices().empty());
    EXPECT_EQ(none.EmptyText().rfind("No label printer of the supported models is set up.", 0), 0u);
    EXPECT_NE(none.EmptyText().find("QLX_PRINTERS"), std::string::npos);
    EXPECT_NE(none.EmptyText().find("[Printers]"), std::string::npos);

    // With the read flag false, the text opens differently but still points at QLX_PRINTERS.
    const PrinterChooserModel unanswered({}, false);
    EXPECT_EQ(unanswered.EmptyText().rfind("The printer list cannot be read", 0), 0u);
    EXPECT_NE(unanswered.EmptyText().find("QLX_PRINTERS"), std::string::npos);
}

} // namespace
} // namespace qlx
