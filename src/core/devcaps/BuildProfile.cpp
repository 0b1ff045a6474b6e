/*
 * Each profile is a function-local static, built on the first call and kept by reference for the
 * rest of the program. Both offer choice ids 3 and 127, differing only in the length in dots.
 */
#include "devcaps/BuildProfile.h"

namespace qlx::devcaps {

const BuildProfile& BuildProfile::Wide() {
    static const BuildProfile profile{
        "qlx5sri6.so",
        "QLX530Ead.mdt",
        {{{3, 35, "3 mm", "0.12 \""}, {127, 1500, "127 mm", "5 \""}}}};
    return profile;
}

const BuildProfile& BuildProfile::Narrow() {
    static const BuildProfile profile{
        "qlx5sri3.so",
        "QLX520EWad.mdt",
        {{{3, 24, "3 mm", "0.12 \""}, {127, 1015, "127 mm", "5 \""}}}};
    return profile;
}

} // namespace qlx::devcaps
