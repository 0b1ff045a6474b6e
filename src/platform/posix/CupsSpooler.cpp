#include "CupsLibrary.h"
#include "platform/CupsPorts.h"
#include "platform/Files.h"
#include "platform/InstallLayout.h"
#include "platform/Paths.h"
#include "platform/Spooler.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unistd.h>

namespace qlx::platform {

namespace {

const char* Option(const CupsLibrary& cups, const cups_dest_t& dest, const char* name) {
    return cups.cupsGetOption(name, dest.num_options, dest.options);
}

// The spooler of the machine's (or $CUPS_SERVER's) CUPS: queues in CUPS order, the driver
// name from printer-make-and-model, the port from device-uri.
class CupsSpooler final : public Spooler {
public:
    CupsSpooler() = default;

    bool EnumPrinters(std::vector<PrinterInfo>& printers) const override {
        const CupsLibrary* cups = Cups();
        if (cups == nullptr) {
            return false;
        }
        cups_dest_t* dests = nullptr;
        const int count = cups->cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        if (count == 0 && cups->cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
            return false;
        }
        printers.clear();
        for (int i = 0; i < count; ++i) {
            const cups_dest_t& dest = dests[i];
            if (dest.instance != nullptr) {
                continue; // lpoptions instances are the same queue again
            }
            PrinterInfo info;
            info.name = dest.name;
            const char* model = Option(*cups, dest, "printer-make-and-model");
            info.driverName = model != nullptr ? model : "";
            const char* uri = Option(*cups, dest, "device-uri");
            info.portName = uri != nullptr ? Remember(uri) : "";
            printers.push_back(std::move(info));
        }
        cups->cupsFreeDests(count, dests);
        return true;
    }

    bool GetPort(const std::string& printerName, std::string& port) const override {
        const CupsLibrary* cups = Cups();
        if (cups == nullptr) {
            return false;
        }
        cups_dest_t* dests = nullptr;
        const int count = cups->cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        const cups_dest_t* dest = cups->cupsGetDest(printerName.c_str(), nullptr, count, dests);
        bool found = false;
        // cupsGetDest ignores case; queue names are compared exactly, as everywhere else.
        if (dest != nullptr && printerName == dest->name) {
            const char* uri = Option(*cups, *dest, "device-uri");
            port = uri != nullptr ? Remember(uri) : "";
            found = true;
        }
        cups->cupsFreeDests(count, dests);
        return found;
    }

    bool SetPort(const std::string& printerName, const std::string& port) override {
        const std::string uri = DeviceUri(port);
        std::string current;
        // Add-Modify would create a queue that does not exist.
        if (uri.empty() || !GetPort(printerName, current)) {
            return false;
        }
        const CupsLibrary* cups = Cups();
        char printerUri[HTTP_MAX_URI];
        cups->httpAssembleURIf(HTTP_URI_CODING_ALL, printerUri, sizeof printerUri, "ipp", nullptr,
                               "localhost", 0, "/printers/%s", printerName.c_str());
        ipp_t* request = cups->ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
        cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                           printerUri);
        cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                           nullptr, cups->cupsUser());
        cups->ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
                           uri.c_str());
        cups->ippDelete(cups->cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
        return cups->cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    }

    bool KeepsMediaLists() const override { return true; }

    // The PPD goes with a CUPS-Add-Modify-Printer request as its document, from a file in
    // the private temporary folder that is removed again.
    bool SetMediaList(const std::string& printerName, const std::string& ppd) override {
        std::string current;
        if (!GetPort(printerName, current)) {
            return false; // Add-Modify would create a queue that does not exist
        }
        const CupsLibrary* cups = Cups();
        const std::string folder = PrivateTempFolder();
        if (folder.empty()) {
            return false;
        }
        std::string path = folder + "media-XXXXXX";
        const int fd = mkstemp(path.data());
        if (fd < 0) {
            return false;
        }
        bool written = true;
        for (size_t done = 0; done < ppd.size() && written;) {
            const ssize_t n = write(fd, ppd.data() + done, ppd.size() - done);
            written = n > 0;
            done += n > 0 ? static_cast<size_t>(n) : 0;
        }
        written = close(fd) == 0 && written;
        bool ok = false;
        if (written) {
            char printerUri[HTTP_MAX_URI];
            cups->httpAssembleURIf(HTTP_URI_CODING_ALL, printerUri, sizeof printerUri, "ipp",
                                   nullptr, "localhost", 0, "/printers/%s", printerName.c_str());
            ipp_t* request = cups->ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
            cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                               printerUri);
            cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                               nullptr, cups->cupsUser());
            cups->ippDelete(
                cups->cupsDoFileRequest(CUPS_HTTP_DEFAULT, request, "/admin/", path.c_str()));
            ok = cups->cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
        }
        unlink(path.c_str());
        return ok;
    }

    // The scheduler's copy, asked over HTTP like any client: a file under the local
    // ServerRoot may belong to another scheduler than $CUPS_SERVER's.
    bool GetMediaList(const std::string& printerName, std::string& ppd) const override {
        std::string current;
        const std::string folder = PrivateTempFolder();
        if (!GetPort(printerName, current) || folder.empty()) {
            return false;
        }
        const CupsLibrary* cups = Cups();
        std::string path = folder + "media-XXXXXX";
        const int fd = mkstemp(path.data());
        if (fd < 0) {
            return false;
        }
        char resource[HTTP_MAX_URI];
        cups->httpAssembleURIf(HTTP_URI_CODING_ALL, resource, sizeof resource, "http", nullptr,
                               "localhost", 0, "/printers/%s.ppd", printerName.c_str());
        // The resource is the path part of the assembled URI (the name percent-encoded).
        const char* resourcePath = std::strstr(resource, "/printers/");
        const bool got = resourcePath != nullptr &&
                         cups->cupsGetFd(CUPS_HTTP_DEFAULT, resourcePath, fd) == HTTP_STATUS_OK;
        close(fd);
        const bool read = got && ReadFileBytes(path, ppd).ok();
        unlink(path.c_str());
        return read;
    }

    std::string DriverDirectory() const override { return DefaultDriverDirectory(); }

private:
    // The library, loaded at this spooler's first request (GetPort makes one before every
    // change), and this spooler's settings, made once:
    // - libcups reads $CUPS_SERVER once per thread; a spooler made after the variable changed
    //   must ask the server it now names;
    // - no request may stop to ask for a password on the terminal (the refresh helper runs
    //   unattended, often with the user's terminal as its own): a change CUPS wants
    //   authenticated for simply fails.
    const CupsLibrary* Cups() const {
        std::call_once(configured_, [this] {
            cups_ = CupsLibrary::Get();
            if (cups_ != nullptr) {
                cups_->cupsSetServer(nullptr);
                cups_->cupsSetPasswordCB2(NoPassword, nullptr);
            }
        });
        return cups_;
    }

    static const char* NoPassword(const char*, http_t*, const char*, const char*, void*) {
        return nullptr;
    }

    // The port name for a device URI, remembering the URI so that SetPort can give the
    // queue its own device back.
    std::string Remember(const std::string& uri) const {
        std::string port = PortNameForDeviceUri(uri, UsbDeviceIds());
        const std::lock_guard<std::mutex> lock(mutex_);
        uris_[port] = uri;
        return port;
    }

    std::string DeviceUri(const std::string& port) const {
        if (port == "FILE:") {
            return "file:/dev/null";
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = uris_.find(port);
        return it != uris_.end() ? it->second : std::string();
    }

    mutable std::once_flag configured_;
    mutable const CupsLibrary* cups_ = nullptr;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::string> uris_;
};

} // namespace

std::unique_ptr<Spooler> CreateCupsSpooler() {
    return std::make_unique<CupsSpooler>();
}

} // namespace qlx::platform
