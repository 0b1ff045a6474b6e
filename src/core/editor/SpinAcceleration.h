#pragma once

namespace qlx {

// How far one tick of a held spin arrow goes: the press and the first repeats step once
// (0.1 mm or 0.01 inch), a longer hold five steps and then ten steps per repeat, so that the
// whole width range passes in a few seconds while a short press stays exact. The widget only
// tells when a hold starts and when it repeats.
class SpinAcceleration {
public:
    static constexpr int kSingleRepeats = 10;   // repeats of one step after the press
    static constexpr int kFiveStepRepeats = 10; // then repeats of five steps, then ten

    // A new press: one step.
    int Press() {
        repeats_ = 0;
        return 1;
    }
    // One more repeat of the same hold: the number of steps it makes.
    int Repeat() {
        ++repeats_;
        if (repeats_ <= kSingleRepeats) {
            return 1;
        }
        return repeats_ <= kSingleRepeats + kFiveStepRepeats ? 5 : 10;
    }

private:
    int repeats_ = 0;
};

} // namespace qlx
