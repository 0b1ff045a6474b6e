#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qlx {

// One page size of a print queue, in PostScript points (1/72 inch), the imageable area
// measured from the lower left corner.
struct PpdPageSize {
    std::string keyword; // the option's keyword: letters, digits, '.', '_', '-' only
    std::string text;    // what a print dialog shows: the paper's name
    double width = 0;
    double length = 0;
    double left = 0, bottom = 0, right = 0, top = 0;
};

// What the capabilities extension answers for a queue's model: the raw entries of codes 257
// (138 bytes each) and 279 (20 bytes each), in the same order, and the model's resolutions.
struct CapabilityAnswers {
    std::vector<uint8_t> papers; // code 257
    std::vector<uint8_t> clips;  // code 279
    uint32_t count = 0;          // entries in each
    int dpiX = 0, dpiY = 0;      // the model's resolutions (dots per inch)
};

// The page sizes the extension's answers describe: width and length from the 0.1 mm values,
// the imageable area from the offsets and printable sizes in dots, narrowed by the clip
// values; `inch` chooses the name the print dialog shows. Entries that do not fit the
// buffers are left out.
std::vector<PpdPageSize> PageSizesFromCapabilities(const CapabilityAnswers& answers, bool inch);

// A PPD (ISOLatin1) for a queue of `modelName` ("Quellix LT-5300E") that offers `sizes` as
// PageSize, PageRegion, ImageableArea and PaperDimension, the first one the default.
std::string WriteMediaPpd(const std::string& modelName, const std::vector<PpdPageSize>& sizes);

} // namespace qlx
