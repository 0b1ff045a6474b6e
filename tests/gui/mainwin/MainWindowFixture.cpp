/*
 * Builds, in a temporary folder removed along with the object, the layout a main window expects:
 * bin holding two one-line shell scripts, driver/3 for the model's sources, and tmp. Write fills
 * driver/3 with the preset and user source files under one fixed header. Setup returns a
 * MainWindowSetup aimed at those paths, so Write must run before a window is initialised.
 * Publisher gives the model a callback that writes the source into tmp, runs duringWait, then
 * copies the source into the destination unless failCopies is set, counting every call.
 */
#include "MainWindowFixture.h"

#include "papers/MdtSource.h"
#include "papers/TextCodec.h"

#include <QDir>
#include <QFile>

namespace qlx::testing {

DriverTree::DriverTree() {
    QDir(dir_.path()).mkpath("bin");
    QDir(dir_.path()).mkpath("driver/3");
    QDir(dir_.path()).mkpath("tmp");
    for (const char* tool : {"bin/qlx5sRpc", "bin/qlx5sRcv"}) {
        QFile file(QString::fromStdString(Path(tool)));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");
    }
}

std::string DriverTree::Path(const std::string& relative) const {
    return (dir_.path() + "/").toStdString() + relative;
}

bool DriverTree::Write(const std::vector<PaperDef>& presets, const std::vector<PaperDef>& users) {
    MdtHeader header;
    header.FormatVersion = "1.00";
    header.ModelVersion = "1.00";
    header.OutputFileName = "qlx530ed.mdt";
    header.bySeriesCode = "0x12";
    header.byModelCode = "0x34";
    return WriteSourceFile(Path("driver/3/qlx530ead.txt"), header, presets) &&
           WriteSourceFile(Path("driver/3/qlx530eed.txt"), header, users);
}

MainWindowSetup DriverTree::Setup() const {
    MainWindowSetup setup;
    setup.modelCode = "qlx530e";
    setup.printerName = "Label printer";
    setup.programFolder = Path("bin");
    setup.driverFolder = Path("driver/3");
    // The trailing slash matters because the publisher appends the file name directly:
    // "<tmp>/tmp/" + "qlx530e" + "ed.txt" gives "<tmp>/tmp/qlx530eed.txt".
    setup.tempFolder = Path("tmp/");
    return setup;
}

MediamgrModel::Publisher DriverTree::Publisher() {
    return [this](const PublishEnvironment& environment, PublishVariant, const SourceWriter& writer,
                  const std::string& destination) {
        // Counted before anything else, so a publication whose copy is made to fail still counts.
        ++publications;
        const std::string source = environment.tempFolder + environment.modelCode + "ed.txt";
        writer(source);
        if (duringWait) {
            duringWait(environment);
        }
        PublishOutcome outcome;
        if (failCopies) {
            return outcome;
        }
        const QString target =
            QString::fromStdString(destination + "/" + environment.modelCode + "ed.txt");
        // QFile::copy will not overwrite an existing file, so the earlier install is removed
        // first.
        QFile::remove(target);
        outcome.ok = QFile::copy(QString::fromStdString(source), target);
        return outcome;
    };
}

} // namespace qlx::testing
