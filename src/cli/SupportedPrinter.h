#pragma once

#include "platform/Spooler.h"

#include <optional>
#include <string>

namespace qlx {

// A queue of the spooler whose driver is one of the five models.
struct SupportedPrinter {
    std::string driverName;
    std::string modelCode;

    // The queue named exactly `printerName`; nothing, with `error` saying why (the spooler
    // cannot be asked, no such queue, a driver of another model), otherwise.
    static std::optional<SupportedPrinter> Find(const platform::Spooler& spooler,
                                                const std::string& printerName, std::string& error);
};

} // namespace qlx
