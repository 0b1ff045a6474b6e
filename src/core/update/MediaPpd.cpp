#include "update/MediaPpd.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace qlx {

namespace {

constexpr size_t kPaperEntry = 138;
constexpr size_t kClipEntry = 20;

int U16(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | (bytes[at + 1] << 8);
}

int32_t I32(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[at]) |
                                (static_cast<uint32_t>(bytes[at + 1]) << 8) |
                                (static_cast<uint32_t>(bytes[at + 2]) << 16) |
                                (static_cast<uint32_t>(bytes[at + 3]) << 24));
}

// A 50-byte name field, up to its first zero byte.
std::string Name(const std::vector<uint8_t>& bytes, size_t at) {
    std::string name;
    for (size_t i = 0; i < 50 && bytes[at + i] != 0; ++i) {
        name += static_cast<char>(bytes[at + i]);
    }
    return name;
}

// A keyword PPD readers accept: the name's letters and digits, other characters as '_',
// at most 40 bytes, and made unique by the paper size id.
std::string Keyword(const std::string& name, int sizeId) {
    std::string keyword;
    for (const char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-';
        keyword += plain ? c : '_';
    }
    std::string suffix(1, '_'); // appended, not "_" + ...: GCC 12 warns wrongly on that at -O3
    suffix += std::to_string(sizeId);
    keyword.resize(std::min(keyword.size(), 40 - suffix.size()));
    keyword += suffix;
    return keyword;
}

// The UTF-8 name as ISOLatin1 text of a PPD translation string: characters beyond Latin-1
// become '?', and '"', '<', ':' and '/' (which end or escape the string) are written as hex.
std::string Translation(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size() && out.size() < 76; ++i) {
        unsigned code = static_cast<unsigned char>(utf8[i]);
        if (code >= 0x80) {
            int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
            code &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : 0x1F;
            while (extra-- > 0 && i + 1 < utf8.size()) {
                code = (code << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
            }
        }
        if (code > 0xFF) {
            out += '?';
        } else if (code == '"' || code == '<' || code == ':' || code == '/' || code >= 0x80 ||
                   code < 0x20) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "<%02X>", code);
            out += hex;
        } else {
            out += static_cast<char>(code);
        }
    }
    return out;
}

std::string Points(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    while (out.back() == '0') {
        out.pop_back();
    }
    if (out.back() == '.') {
        out.pop_back();
    }
    return out;
}

// Appends its pieces in order (text built with + from literals trips a GCC 12 -O3 warning).
template <class... Pieces> void Append(std::string& out, const Pieces&... pieces) {
    (out.append(pieces), ...);
}

} // namespace

std::vector<PpdPageSize> PageSizesFromCapabilities(const CapabilityAnswers& answers, bool inch) {
    std::vector<PpdPageSize> sizes;
    if (answers.dpiX <= 0 || answers.dpiY <= 0) {
        return sizes;
    }
    std::set<std::string> keywords;
    for (size_t i = 0; i < answers.count; ++i) {
        if ((i + 1) * kPaperEntry > answers.papers.size()) {
            break;
        }
        const size_t at = i * kPaperEntry;
        const std::vector<uint8_t>& p = answers.papers;
        PpdPageSize size;
        const int sizeId = U16(p, at);
        size.text = Name(p, at + (inch ? 62 : 12));
        size.keyword = Keyword(Name(p, at + 12), sizeId);
        if (!keywords.insert(size.keyword).second) {
            continue;
        }
        size.width = U16(p, at + 114) * 72.0 / 254.0;
        const double lengthDots = U16(p, at + 2);
        const double x = 72.0 / answers.dpiX;
        const double y = 72.0 / answers.dpiY;
        // Continuous tape has no length of its own (0): it is offered at the length the
        // model prints it by default (its length in dots), not as a page 0 points long.
        const int lengthTenths = U16(p, at + 4);
        size.length = lengthTenths != 0 ? lengthTenths * 72.0 / 254.0 : lengthDots * y;
        double left = U16(p, at + 116);
        double right = left + U16(p, at + 118);
        double top = U16(p, at + 6);
        double bottom = top + U16(p, at + 8);
        if ((i + 1) * kClipEntry <= answers.clips.size()) {
            // The clip values are margins the printer cannot print, from each edge.
            const size_t c = i * kClipEntry;
            const double widthDots = U16(p, at + 112);
            left = std::max(left, static_cast<double>(I32(answers.clips, c + 4)));
            top = std::max(top, static_cast<double>(I32(answers.clips, c + 8)));
            right = std::min(right, widthDots - I32(answers.clips, c + 12));
            bottom = std::min(bottom, lengthDots - I32(answers.clips, c + 16));
        }
        size.left = std::clamp(left * x, 0.0, size.width);
        size.right = std::clamp(right * x, size.left, size.width);
        size.top = std::clamp((lengthDots - top) * y, 0.0, size.length);
        size.bottom = std::clamp((lengthDots - bottom) * y, 0.0, size.top);
        sizes.push_back(size);
    }
    return sizes;
}

std::string WriteMediaPpd(const std::string& modelName, const std::vector<PpdPageSize>& sizes) {
    const std::string model = Translation(modelName);
    std::string ppd;
    Append(ppd, "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n",
           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n",
           "*PCFileName: \"QLXLABEL.PPD\"\n*Manufacturer: \"Quellix\"\n");
    Append(ppd, "*Product: \"(", model, ")\"\n*ModelName: \"", model, "\"\n");
    // A queue's printer-make-and-model is read from NickName: it stays the driver name, so
    // that the programs still find the model after the PPD was installed.
    Append(ppd, "*ShortNickName: \"", model.substr(0, 31), "\"\n*NickName: \"", model, "\"\n");
    Append(ppd, "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n",
           "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n",
           "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n");
    if (sizes.empty()) {
        return ppd;
    }
    const std::string& first = sizes.front().keyword;
    const auto option = [&](const std::string& name, const std::string& ui) {
        Append(ppd, "*OpenUI *", name, ui, ": PickOne\n*OrderDependency: 10 AnySetup *", name,
               "\n*Default", name, ": ", first, "\n");
        for (const PpdPageSize& s : sizes) {
            Append(ppd, "*", name, " ", s.keyword, "/", Translation(s.text), ": \"<</PageSize[",
                   Points(s.width), " ", Points(s.length), "]/ImagingBBox null>>setpagedevice\"\n");
        }
        Append(ppd, "*CloseUI: *", name, "\n");
    };
    option("PageSize", "/Media Size");
    option("PageRegion", "");
    Append(ppd, "*DefaultImageableArea: ", first, "\n");
    for (const PpdPageSize& s : sizes) {
        Append(ppd, "*ImageableArea ", s.keyword, "/", Translation(s.text), ": \"", Points(s.left),
               " ", Points(s.bottom), " ", Points(s.right), " ", Points(s.top), "\"\n");
    }
    Append(ppd, "*DefaultPaperDimension: ", first, "\n");
    for (const PpdPageSize& s : sizes) {
        Append(ppd, "*PaperDimension ", s.keyword, "/", Translation(s.text), ": \"",
               Points(s.width), " ", Points(s.length), "\"\n");
    }
    return ppd;
}

} // namespace qlx
