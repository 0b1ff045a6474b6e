/*
 * Maps a model code to its constants in two steps: the model table gives the resolution, and the
 * first profile with that resolution is returned.
 */
#include "app/ModelProfile.h"

#include "app/PrinterModel.h"

#include <array>

namespace qlx {

namespace {

// One profile per resolution; a model's row in the model table names its resolution.
constexpr std::array<ModelProfile, 2> kProfiles = {{
    {300, 672, 6300, 248, 5680, 220, 5680, 5680},
    {203, 448, 6300, 248, 5600, 220, 5600, 5600},
}};
// The 203-dpi row, used when the code is unknown or its resolution has no profile.
constexpr const ModelProfile& kDefaultProfile = kProfiles[1];

} // namespace

ModelProfile ModelProfileFor(const std::string& modelCode) {
    const PrinterModelRow* model = FindPrinterModel(modelCode);
    if (model != nullptr) {
        for (const ModelProfile& profile : kProfiles) {
            if (profile.nResolutionDpi == model->resolutionDpi) {
                return profile;
            }
        }
    }
    return kDefaultProfile;
}

// A linear check over both rows, so only 300 and 203 return true.
bool HasProfileForResolution(int32_t resolutionDpi) {
    for (const ModelProfile& profile : kProfiles) {
        if (profile.nResolutionDpi == resolutionDpi) {
            return true;
        }
    }
    return false;
}

} // namespace qlx
