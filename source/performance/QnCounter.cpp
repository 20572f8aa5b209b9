#include "performance/QnCounter.h"

#include "performance/SequenceMidiNoteManager.h"

namespace nubo
{

double SamplebBaseQnCounter::getQn (double sampleRate, double bpm) const noexcept
{
    // The sequencer's one samples-per-quarter-note rule, tempo rules included.
    const auto samplesPerQn = SequenceMidiNoteManager::samplesPerQuarterNote (sampleRate, bpm);

    if (samplesPerQn <= 0)
        return 0.0;

    return static_cast<double> (sampleCount) / static_cast<double> (samplesPerQn);
}

} // namespace nubo
