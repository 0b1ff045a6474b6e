/*
 * Tests that MediamgrModel::PrepareSend converts only the selected paper with the Send variant and
 * hands RegPaperModel a file to send. The conversion is replaced by a callback that records the
 * variant and destination and writes the source text through the given writer. The callback's
 * result is then set to a successful conversion or a failed one. A successful conversion gives a
 * request path to the temporary printer file. A failed one leads to a send that stops as
 * FileUnreadable with message 2230.
 */
#include "TransportFixture.h"

#include "mainwin/MediamgrModel.h"
#include "transport/RegPaperModel.h"

namespace qlx {
namespace {

using testing::WriteText;
using testing::ReadText;

// Command 1013's first half hands the send dialog the Send variant's printer file, and a
// conversion that failed reaches the dialog as a file it cannot read: nothing is sent.
class SendPreparationTest : public testing::TransportFixture {};

TEST_F(SendPreparationTest, SendVariantWritesTheSelectedPaperAloneAndAFailureIsUnreadable) {
    for (const bool converted : {true, false}) {
        testing::TestStrings strings;
        testing::RecordingSink sink;
        PublishVariant variant{};
        // Starts as "unset" so the check below proves the callback received an empty destination.
        std::string destination = "unset";
        std::string source;
        MediamgrModel model(strings, sink,
                            [&](const PublishEnvironment& environment, PublishVariant v,
                                const SourceWriter& write, const std::string& to) {
                                variant = v;
                                destination = to;
                                write(environment.tempFolder + "source.txt");
                                source = ReadText(environment.tempFolder + "source.txt");
                                PublishOutcome outcome;
                                outcome.ok = converted;
                                if (converted) {
                                    outcome.temporaryPrinterFile = environment.tempFolder + "x.bin";
                                    WriteText(outcome.temporaryPrinterFile, "QPDF");
                                }
                                return outcome;
                            });
        MainWindowSetup setup;
        setup.modelCode = "qlx530e";
        setup.printerName = "Usb printer";
        setup.tempFolder = folder.path() + "/";
        model.Configure(setup);
        PaperDef first;
        first.szPaperName_mm = {u'A'};
        first.nPaperSize = 513;
        PaperDef second = first;
        second.szPaperName_mm = {u'B'};
        second.nPaperSize = 514;
        model.Papers().Append(first);
        model.Papers().Append(second);
        // Selects the second paper, size 514, so the source must name 514 and not 513.
        model.ShowSelectedPaper(1);

        const MediamgrModel::SendRequest request = model.PrepareSend();
        EXPECT_EQ(variant, PublishVariant::Send);
        EXPECT_EQ(destination, "");
        EXPECT_EQ(request.printerName, "Usb printer");
        EXPECT_NE(source.find("514"), std::string::npos);
        EXPECT_EQ(source.find("513"), std::string::npos) << "only the selected paper";

        RegPaperModel send(strings, sink, *spooler);
        send.SetPrinterName(request.printerName);
        send.SetFilePath(request.filePath);
        // After a failed conversion, the request's path does not lead to a readable file, so Send
        // stops before any port is touched.
        if (converted) {
            EXPECT_EQ(request.filePath, folder / "x.bin");
        } else {
            EXPECT_EQ(send.Send(), RegPaperModel::Outcome::FileUnreadable);
            ASSERT_EQ(sink.shown.size(), 1u);
            EXPECT_EQ(sink.shown[0].second, "string 2230");
        }
    }
}

} // namespace
} // namespace qlx
