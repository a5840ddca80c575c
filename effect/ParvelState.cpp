// SPDX-License-Identifier: GPL-3.0-or-later
// The effect's saved state: every parameter by name and the editor options, in the XML blob of
// XmlStateBlob. Both operations run with the plug-in lock held by the binding.
#include "Parvel.h"

#include "FrequencyDisplay.h"

bool Parvel::SerializeEffectState(IStateChunk& chunk)
{
    XmlStateBlob::Write(CaptureState(), chunk);
    return true;
}

int Parvel::UnserializeEffectState(const IStateChunk& chunk, int startPos)
{
    if (startPos < 0 || startPos > chunk.Size())
        return -1;
    // Parsed and validated whole before anything is applied: a damaged chunk changes nothing.
    if (const std::optional<StateUpdate> u = XmlStateBlob::Read(chunk, startPos))
        ApplyState(*u);
    return chunk.Size() - startPos;
}

int64_t Parvel::EffectStateLength(const IStateChunk& chunk, int startPos) const
{
    if (startPos < 0 || startPos > chunk.Size())
        return -1;
    return XmlStateBlob::BlobSize(chunk.Data() + startPos, chunk.Size() - startPos);
}

void Parvel::ApplyState(const StateUpdate& u)
{
    const int oldSize = options.sizeIndex;
    options.sizeIndex = EditorOptions::ClampSize(u.sizeIndex);
    if (u.showGain)
        options.showGain = *u.showGain;
    if (u.showBgText)
        options.showBgText = *u.showBgText;
    if (u.analyserOn)
        SetAnalyserOn(*u.analyserOn);
    if (u.analyserInput)
        options.analyserInput = *u.analyserInput;
    if (u.analyserTop)
        options.analyserTop = *u.analyserTop;
    if (u.analyserRange)
        options.analyserRange = *u.analyserRange;
    const float magRange = u.magRange ? *u.magRange : (float) options.magRange;

    for (int i = 0; i < kNumParvelParams; ++i)
        if (const std::optional<double>& v = u.values[(size_t) i])
            Param(i)->SetPlain(*v);

    // A new size reaches an open editor now, a closed one at its next opening.
    if (options.sizeIndex != oldSize && options.editorOpen)
        ResizeEditor(options.sizeIndex);
    if (magRange != options.magRange)
    {
        options.magRange = magRange;
        if (freqDisplay)
            freqDisplay->MarkDirty(false);
    }
    ApplyGainVisibility();
    UpdateAnalyserViewRange();

    for (int i = 0; i < kNumParvelParams; ++i)
        ParamChanged(i);
}
