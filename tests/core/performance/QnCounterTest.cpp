#include "performance/QnCounter.h"

#include <gtest/gtest.h>

namespace
{

// The counter counts only while active and reads its count with the sequencer's tempo rules.
TEST (QnCounter, CountsWhileActiveAndReadsQuarterNotesWithTheTempoRules)
{
    nubo::SamplebBaseQnCounter counter;
    counter.stepOne();
    EXPECT_EQ (counter.getSampleCount(), 0) << "inactive";

    counter.setActive (true);
    EXPECT_TRUE (counter.isActiveStart());
    EXPECT_FALSE (counter.isActiveStop());

    for (int i = 0; i < 36000; ++i)
        counter.stepOne();

    const struct
    {
        double sampleRate, bpm, quarterNotes;
    } cases[] = {
        { 48000.0, 120.0, 1.5 },           // 24000 samples per quarter note
        { 48000.0, 0.0, 36000.0 / 21176 }, // no tempo reads as 136 bpm: trunc (60 / 136 × 48000)
        { 48000.0, 20.0, 0.5 },            // below 40 bpm: 1.5 s per quarter note
        { 0.0, 120.0, 0.0 },               // less than one sample per quarter note
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (counter.getQn (c.sampleRate, c.bpm), c.quarterNotes) << c.sampleRate << " Hz, " << c.bpm << " bpm";

    counter.reset();
    EXPECT_EQ (counter.getSampleCount(), 0);
}

} // namespace
