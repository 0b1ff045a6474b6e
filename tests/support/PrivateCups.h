#pragma once

#include "support/ScratchFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qlx::testing {

// A CUPS scheduler of the test's own: cupsd in a scratch folder, listening only on a socket
// there, with file: devices allowed, and CUPS_SERVER pointing at it for as long as the object
// lives (this process and the programs it starts). The machine's CUPS is never asked.
class PrivateCups {
public:
    PrivateCups() {
        const std::string root = folder_.path();
        for (const char* sub : {"/etc", "/etc/ppd", "/spool", "/cache", "/log", "/run"}) {
            std::filesystem::create_directories(root + sub);
        }
        socket_ = root + "/run/cups.sock";
        WriteText(root + "/etc/cupsd.conf", "Listen " + socket_ +
                                                "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                                "DefaultAuthType None\n"
                                                "<Location />\n  Order allow,deny\n  Allow all\n"
                                                "</Location>\n<Location /admin>\n  Order "
                                                "allow,deny\n  Allow all\n</Location>\n" +
                                                kLockedPolicy);
        WriteText(root + "/etc/cups-files.conf",
                  "ServerRoot " + root + "/etc\nRequestRoot " + root + "/spool\nCacheDir " + root +
                      "/cache\nStateDir " + root + "/run\nErrorLog " + root +
                      "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root +
                      "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                      "FileDevice Yes\nSystemGroup root\n");
        const std::string conf = root + "/etc/cupsd.conf";
        const std::string files = root + "/etc/cups-files.conf";
        std::vector<std::string> args = {"/usr/sbin/cupsd", "-f", "-c", conf, "-s", files};
        if (Spawn(args, &pid_) && WaitForSocket()) {
            setenv("CUPS_SERVER", socket_.c_str(), 1);
            running_ = true;
        }
    }
    ~PrivateCups() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        unsetenv("CUPS_SERVER");
    }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool Running() const { return running_; }
    const std::string& Socket() const { return socket_; }
    std::string Folder() const { return folder_.path(); }

    // A queue whose printer-make-and-model is `makeAndModel`, on `deviceUri`, through a PPD
    // that says no more than that (lpadmin -P).
    bool AddQueue(const std::string& name, const std::string& makeAndModel,
                  const std::string& deviceUri) {
        const std::string ppd = folder_ / (name + ".ppd");
        WriteText(ppd, "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                       "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                       "*PCFileName: \"TEST.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n"
                       "*ModelName: \"" +
                           makeAndModel + "\"\n*ShortNickName: \"" + makeAndModel +
                           "\"\n*NickName: \"" + makeAndModel +
                           "\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
                           "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n"
                           "*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
                           "*TTRasterizer: Type42\n");
        return Run({"/usr/sbin/lpadmin", "-p", name, "-E", "-v", deviceUri, "-P", ppd});
    }

    // From now on `name` refuses every change of its own (a new PPD, a new device), as a
    // queue does for a user who may not administer it; printing and reading stay open.
    bool LockQueue(const std::string& name) {
        return Run({"/usr/sbin/lpadmin", "-p", name, "-o", "printer-op-policy=locked"});
    }

    // Runs a CUPS command line program against this scheduler; true when it exits with 0.
    static bool Run(const std::vector<std::string>& args) {
        pid_t pid = 0;
        if (!Spawn(args, &pid)) {
            return false;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    // Administration open to a user no request comes from: the scheduler answers Forbidden
    // even to root on the local socket (a plain "Deny all" does not hold for it).
    static constexpr const char* kLockedPolicy =
        "<Policy locked>\n  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer>\n"
        "    AuthType Default\n    Require user qlx-nobody\n  </Limit>\n"
        "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";

    static bool Spawn(const std::vector<std::string>& args, pid_t* pid) {
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The tools' chatter ("printer drivers are deprecated") is not the test's output.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int result = posix_spawn(pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return result == 0;
    }

    bool WaitForSocket() const {
        for (int i = 0; i < 200; ++i) {
            if (access(socket_.c_str(), F_OK) == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    ScratchFolder folder_;
    std::string socket_;
    pid_t pid_ = 0;
    bool running_ = false;
};

} // namespace qlx::testing
