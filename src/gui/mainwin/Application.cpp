#include "mainwin/Application.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "app/ApplicationCaption.h"
#include "app/CommandLine.h"
#include "app/ResourceIds.h"
#include "app/StartupDecision.h"
#include "common/MessageBoxService.h"
#include "common/ResourceLibrary.h"
#include "mainwin/AfterPublishMessages.h"
#include "mainwin/MainDialogRunner.h"
#include "platform/InstallLayout.h"
#include "platform/Paths.h"
#include "platform/Spooler.h"
#include "update/MediaListRefresh.h"
#include "update/PublishDefinitions.h"

namespace qlx {

namespace {

void ReportLine(const std::string& line) {
    std::fputs((line + '\n').c_str(), stderr);
    std::fflush(stderr);
}

} // namespace

int Application::Run(const std::vector<std::string>& arguments) {
    const std::vector<std::string> args = ArgumentsFromArgv(arguments);
    StartupDecision decision;
    const std::unique_ptr<platform::Spooler> spooler = platform::CreateDefaultSpooler();
    const bool localeIsMetric = QLocale::system().measurementSystem() == QLocale::MetricSystem;
    if (!StartupDecision::Make(args, *spooler, localeIsMetric, decision)) {
        MessageBoxService().ShowWithCaption(MessageIcon::Error, "Error", "Bad Arguments.");
        return 1;
    }

    // Beside the program in the build tree, in lib/qlx5srct when installed.
    const std::string folder = platform::HelperFolder();
    if (folder.empty() ||
        !ResourceLibrary::Open(QString::fromStdString(folder + "/qlx5srct.rcc"))) {
        MessageBoxService().ShowWithCaption(MessageIcon::Error, kDefaultApplicationCaption,
                                            "Resource file not found.");
        return 1;
    }

    lock_ = platform::InstanceLock::TryAcquire(decision.mutexName);
    if (!lock_) {
        // Without a private folder no lock can exist at all: run unguarded rather than end
        // silently as if another window were open.
        if (platform::InstanceLock::AskHolderToRaise(decision.mutexName) ||
            !platform::PrivateTempFolder().empty()) {
            return 0;
        }
    }

    const ResourceLibrary& library = ResourceLibrary::Instance();
    QCoreApplication::setApplicationName(QString::fromStdString(ApplicationCaption(library)));
    QApplication::setWindowIcon(library.Icon(resource::icon::kProgram));

    bool autoCloseSet = false;
    const int autoCloseMs = qEnvironmentVariableIntValue("QLX_AUTOCLOSE_MS", &autoCloseSet);
    reportToStderr_ = autoCloseSet && autoCloseMs >= 0;
    ListenForRaiseRequests();
    if (reportToStderr_) {
        StartAutoClose(autoCloseMs);
        ReportLine("started " + decision.modelCode + ' ' +
                   std::to_string(decision.profile.nResolutionDpi) + ' ' +
                   std::to_string(decision.bInch));
    }
    // Installs into the driver folder refresh the media lists of the model's CUPS queues.
    static AfterPublishMessages refreshMessages;
    MediaListRefresh::Install(library, refreshMessages);
    RunMainDialog(decision);
    SetInstallObserver({});
    return 0;
}

void Application::ListenForRaiseRequests() {
    if (!lock_) {
        return;
    }
    lock_->SetRaiseHandler([this] { RaiseMainWindow(); });
    const int descriptor = lock_->RaiseChannelDescriptor();
    if (descriptor < 0) {
        return; // the name is still ours; only a second start cannot raise this window
    }
    raiseNotifier_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(raiseNotifier_.get(), &QSocketNotifier::activated,
                     [this] { lock_->PollRaiseRequests(); });
}

// The running window is the one whose title starts with string 100 (the queue and model
// follow it), as a second start looks for it; a nested dialog, when one is open, comes up
// with it.
void Application::RaiseMainWindow() {
    const QString title = ResourceLibrary::Instance().Text(resource::string::kProgramTitle);
    QWidget* window = nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        if (candidate->isVisible() && candidate->windowTitle().startsWith(title)) {
            window = candidate;
            break;
        }
    }
    if (window == nullptr) {
        window = QApplication::activeModalWidget();
    }
    if (window != nullptr) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
            modal->raise();
            modal->activateWindow();
        }
    }
    if (reportToStderr_) {
        ReportLine("raised");
    }
}

// Test runs close whatever modal dialog is up every `milliseconds`, down to the main one,
// so the program ends by itself.
void Application::StartAutoClose(int milliseconds) {
    autoClose_.setInterval(milliseconds);
    QObject::connect(&autoClose_, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
    });
    autoClose_.start();
}

} // namespace qlx
