/*
 * Shows a circular list of names as a row or stack of cells that scrolls by a start index.
 * _createRecords builds One_RouletButton_Info records, at least one per visible cell, and
 * _createButtonComponent keeps the cell components and binds cell k to record (start + k) modulo
 * the record count. _applyButtonInfoChange redoes that binding after the index moves, and resized
 * lays the cells out through computeCellBounds and sizes the two face images. Replaced records are
 * retired rather than deleted and are cleared later on an asynchronous update. Changes take the
 * MessageManagerLock before m_lock.
 */
#include "widgets/RouletteButton.h"

#include "common/ValueLimits.h"
#include "widgets/GraphicsDraw.h"
#include "widgets/RYBColor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace nubo
{

//==============================================================================
One_RouletButton_Comp::One_RouletButton_Comp (juce::CriticalSection* ownerLock)
    : m_ownerLock (ownerLock)
{
}

One_RouletButton_Comp::~One_RouletButton_Comp()
{
    // Unbinding removes this cell as a listener source of its record and clears the record's
    // back-pointer to it.
    setRouletButtonInfo (nullptr);
}

void One_RouletButton_Comp::setRouletButtonInfo (One_RouletButton_Info* info)
{
    if (m_info != nullptr)
    {
        removeMouseListener (m_info);
        removeComponentListener (m_info);

        // The back-pointer is cleared only if it names this cell, since the record may already be
        // bound to another one.
        if (m_info->m_component == this)
            m_info->m_component = nullptr;
    }

    m_info = info;

    if (m_info != nullptr)
    {
        // With true, the record also gets the mouse events of the cell's child components.
        addMouseListener (m_info, true);
        addComponentListener (m_info);
    }
}

void One_RouletButton_Comp::paint (juce::Graphics& g)
{
    // Returns before any lock is taken when nothing would be painted.
    if (g.getClipBounds().isEmpty() || m_info == nullptr)
        return;

    // Locks in the same order as RouletteButton's methods: the message manager first, then the
    // owner's lock.
    const juce::MessageManagerLock mml;
    const juce::ScopedLock sl (*m_ownerLock);
    m_info->paint (g);
}

void One_RouletButton_Comp::modifierKeysChanged (const juce::ModifierKeys&)
{
    if (m_info == nullptr)
        return;

    const juce::ScopedLock sl (m_info->getMouseLock());
    m_info->callModifierKeyChanged (this);
}

//==============================================================================
namespace
{
    /** Cell widths round halves up (22.5 → 23), not to even. */
    int roundHalfAway (float value) noexcept
    {
        return (int) std::lround (value);
    }

    void paintFace (juce::Graphics& g, DrawableImage_FunctionalImage* image, juce::Colour colour)
    {
        juce::Path face;
        // The face fills the whole image; its size follows resized through setImageSize.
        face.addRectangle (0.0f, 0.0f, (float) image->getImageWidth(), (float) image->getImageHeight());
        GRAPHICS_DRAW::DrawGradiRect (g, face, colour);
        GRAPHICS_DRAW::DrawRectStroke_WithShadow (g, face);
    }
} // namespace

RouletteButton::RouletteButton (juce::StringArray names, int visibleCount, ROULETTE_TYPE type)
    : m_normalFace (256, 256, juce::Image::ARGB)
    , m_darkFace (256, 256, juce::Image::ARGB)
    , m_names (std::move (names))
    , m_visibleNum (juce::jmax (1, visibleCount))
    , m_maxVisibleNum (juce::jmax (1, visibleCount))
    , m_type (type)
{
    m_normalFace.setRedrawFlag (true);
    m_darkFace.setRedrawFlag (true);

    // Qualified calls run these class's versions. Records are made first so the new cells have
    // something to bind to.
    RouletteButton::_createRouletButonInfo();
    RouletteButton::_createButtonComponent();

    m_normalFace.setImagePaintFunk ([] (juce::Graphics& g, DrawableImage_FunctionalImage* image) {
        paintFace (g, image, RYBColorHelper::m_white_A_Col.colour);
    });

    m_darkFace.setImagePaintFunk ([] (juce::Graphics& g, DrawableImage_FunctionalImage* image) {
        // The dark face paints the same as the normal one, with the colour passed through
        // scaledChannels at 0.8.
        paintFace (g, image, GRAPHICS_DRAW::scaledChannels (RYBColorHelper::m_white_A_Col.colour, 0.8f));
    });
}

RouletteButton::~RouletteButton()
{
    // Cancels the pending release so it cannot run after destruction, then unbinds every cell
    // before the owned records are deleted.
    m_retiredInfoReleaser.cancelPendingUpdate();
    const juce::ScopedLock sl (m_lock);

    for (auto* button : m_buttons)
        button->setRouletButtonInfo (nullptr);

    m_buttons.clear();
    m_infos.clear();
    m_retiredInfos.clear();
}

bool RouletteButton::isHostStudioOne()
{
    // The host is checked once and the result is reused for the rest of the process.
    static const bool studioOne = juce::PluginHostType().isStudioOne();
    return studioOne;
}

void RouletteButton::_releaseRetiredInfos()
{
    const juce::MessageManagerLock mml;
    const juce::ScopedLock sl (m_lock);
    m_retiredInfos.clear();
}

void RouletteButton::_retireButtonInfos()
{
    for (auto* button : m_buttons)
        button->setRouletButtonInfo (nullptr);

    // removeAndReturn hands each record over without deleting it, so records still referenced
    // outlive this call.
    while (! m_infos.isEmpty())
        m_retiredInfos.add (m_infos.removeAndReturn (m_infos.size() - 1));

    if (! m_retiredInfos.isEmpty())
        m_retiredInfoReleaser.triggerAsyncUpdate();
}

void RouletteButton::_setDefaultClosures (One_RouletButton_Info& info)
{
    // The closures capture the record itself; they are owned by it, so the pointer lasts as long
    // as they do.
    auto* record = &info;

    record->m_paintFunc = [record] (juce::Graphics& g) {
        auto* cell = record->m_component;

        if (cell == nullptr)
            return;

        const auto bounds = cell->getLocalBounds();
        const bool over = cell->isMouseOver (true);

        g.fillAll (juce::Colours::yellow);
        g.setColour (over ? juce::Colours::black : juce::Colours::white);
        g.drawRect (bounds, 2);

        // The text height is 40% of the smaller side: a 60 by 40 cell gives 40 / 2 × 0.8 = 16.
        const float height = (float) juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f * 0.8f;
        g.setFont (juce::Font ("GenEi Antique N", height, juce::Font::plain));
        g.setColour (over ? juce::Colours::red : juce::Colours::black);
        g.drawFittedText (record->m_name, bounds, juce::Justification::centred, 3);
    };

    record->m_mouseWheelFunc = [this] (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) {
        // Scrolling up (positive deltaY) moves the start one record back; scrolling down moves it
        // one forward.
        addCurrentStartIndex (wheel.deltaY > 0.0f ? -1 : 1);
        repaint();
    };

    record->m_mouseDownFunc = [] (const juce::MouseEvent&) {};
}

void RouletteButton::_createRouletButonInfo()
{
    // The start index is kept; cells take it modulo the record count (a non-negative remainder,
    // also for an index a derived control wrote below 0).
    _createRecords ([this] (One_RouletButton_Info& info) { _setDefaultClosures (info); });
}

void RouletteButton::_createButtonComponent()
{
    const juce::MessageManagerLock mml;
    const juce::ScopedLock sl (m_lock);

    // The cells there are stay and take the new records: the mouse sends the release of a press
    // to the cell it pressed, which must still exist when the records change under it.
    while (m_buttons.size() > m_maxVisibleNum)
    {
        auto* button = m_buttons.getLast();
        button->setRouletButtonInfo (nullptr);
        removeChildComponent (button);
        m_buttons.removeLast();
    }

    // Each starts over as a new cell would: no record and no bounds until the next layout.
    for (auto* button : m_buttons)
    {
        button->setRouletButtonInfo (nullptr);
        button->setBounds ({});
    }

    while (m_buttons.size() < m_maxVisibleNum)
        addAndMakeVisible (m_buttons.add (new One_RouletButton_Comp (&m_lock)));

    const int recordCount = m_infos.size();

    for (int k = 0; k < m_buttons.size(); ++k)
    {
        auto* button = m_buttons[k];
        button->setMouseCursor (m_cursor);

        if (recordCount > 0)
        {
            // The sum is taken as long long so start + k cannot overflow. With start 5, k 2 and 4
            // records, the cell gets record 3.
            auto* info = m_infos[wrapIndex ((long long) m_startIndex + k, recordCount)];
            button->setRouletButtonInfo (info);
            info->m_component = button;
        }

        button->repaint();
    }
}

void RouletteButton::_applyButtonInfoChange()
{
    const juce::MessageManagerLock mml;
    const juce::ScopedLock sl (m_lock);

    // Records not shown end up with a null m_component, so their default paint closure draws
    // nothing.
    for (auto* info : m_infos)
        info->m_component = nullptr;

    const int recordCount = m_infos.size();

    for (int k = 0; k < m_buttons.size(); ++k)
    {
        auto* button = m_buttons[k];

        if (recordCount == 0)
        {
            button->setRouletButtonInfo (nullptr);
            continue;
        }

        auto* info = m_infos[wrapIndex ((long long) m_startIndex + k, recordCount)];
        button->setRouletButtonInfo (info);
        info->m_component = button;
        button->repaint();
    }
}

void RouletteButton::_notify (void (RouletteButton_Listener::*callback) (RouletteButton&))
{
    for (int i = 0; i < m_listeners.size(); ++i)
        if (auto* listener = m_listeners[i])
            (listener->*callback) (*this);
}

void RouletteButton::setTargetButtonStringArray (juce::StringArray names, bool notify)
{
    {
        // The block releases both locks before layout and listener calls, so listeners run without
        // m_lock held.
        const juce::MessageManagerLock mml;
        const juce::ScopedLock sl (m_lock);
        m_names = std::move (names);
        _createRouletButonInfo();
        _createButtonComponent();
    }

    resized();

    if (notify)
        _notify (&RouletteButton_Listener::onChangeTargetButtonNames);
}

void RouletteButton::setCurrentStartIndex (int index, bool apply, bool notify)
{
    const juce::MessageManagerLock mml;
    // If another thread holds m_lock, the change is dropped instead of waited for.
    const juce::ScopedTryLock tl (m_lock);

    if (! tl.isLocked())
        return;

    const int count = m_infos.size();
    // With 4 records, index -1 becomes 3.
    m_startIndex = wrapIndex (index, count);

    if (apply)
        _applyButtonInfoChange();

    if (notify)
        _notify (&RouletteButton_Listener::onChangeCurrentIndex);
}

void RouletteButton::addCurrentStartIndex (int delta, bool, bool)
{
    const juce::MessageManagerLock mml;
    const juce::ScopedTryLock tl (m_lock);

    if (! tl.isLocked())
        return;

    const int count = m_infos.size();
    const auto moved = (long long) wrapIndex (m_startIndex, count) + delta;

    // The start index does not wrap by remainder here: with 4 records, start 3 plus delta 2 (5)
    // lands on 0, and any step below 0 lands on the last record.
    if (moved >= count)
        m_startIndex = 0;
    else if (moved < 0)
        m_startIndex = juce::jmax (0, count - 1);
    else
        m_startIndex = (int) moved;

    _applyButtonInfoChange();
    _notify (&RouletteButton_Listener::onChangeCurrentIndex);
}

void RouletteButton::setCurrentStartIndexFromButtonName (juce::String name, bool apply, bool notify)
{
    int found = 0;

    {
        const juce::MessageManagerLock mml;
        const juce::ScopedLock sl (m_lock);

        // The last matching record wins; if no record matches, index 0 is used.
        for (int i = 0; i < m_infos.size(); ++i)
            if (m_infos[i]->m_name == name)
                found = i;
    }

    setCurrentStartIndex (found, apply, notify);
}

void RouletteButton::setVisibleNum (int count, bool apply, bool notify)
{
    // Counts above m_maxVisibleNum are ignored, because cells exist only up to that number.
    if (count < 1 || count > m_maxVisibleNum || count == m_visibleNum)
        return;

    {
        const juce::MessageManagerLock mml;
        const juce::ScopedLock sl (m_lock);
        m_visibleNum = count;
        _createButtonComponent();

        if (apply)
            _applyButtonInfoChange();
    }

    resized();

    if (notify)
        _notify (&RouletteButton_Listener::onChangeVisibleNumType);
}

void RouletteButton::setRoulletType (ROULETTE_TYPE type, bool)
{
    // The second argument is ignored; the layout is redone at once and listeners are always told.
    m_type = type;
    resized();
    repaint();
    _notify (&RouletteButton_Listener::onChangeRoulletType);
}

void RouletteButton::addRouletteButtonListner (RouletteButton_Listener* listener)
{
    if (listener != nullptr)
        m_listeners.addIfNotAlreadyThere (listener);
}

void RouletteButton::setOnMouseCursor (juce::MouseCursor newCursor)
{
    // When isHostStudioOne is true, the cursor is left unchanged.
    if (isHostStudioOne())
        return;

    m_cursor = newCursor;

    for (auto* button : m_buttons)
        button->setMouseCursor (m_cursor);
}

One_RouletButton_Info* RouletteButton::getCurrentButtonInfo() const
{
    const juce::ScopedLock sl (m_lock);
    // Returns the record at the wrapped start index, the one shown in cell 0.
    return m_infos[wrapIndex (m_startIndex, m_infos.size())];
}

juce::Rectangle<int> RouletteButton::getOneButtonBounds() const
{
    const int w = getWidth(), h = getHeight();

    // Bounds of 1 pixel or less are returned whole.
    if (w <= 1 || h <= 1)
        return { 0, 0, w, h };

    switch (m_type)
    {
        case ROULETTE_TYPE_HORIZONTAL:
        {
            // With a width of 90 and 4 visible cells, 22.5 rounds to 23, giving the rightmost cell
            // (67, 0, 23, h).
            const int c = juce::jmin (roundHalfAway ((float) w / (float) m_maxVisibleNum), w);
            return { w - c, 0, c, h };
        }
        case ROULETTE_TYPE_VERTICAL:
            return { 0, 0, w, juce::jmin (h / m_maxVisibleNum, h) };
        case ROULETTE_TYPE_NONE:
        case ROULETTE_TYPE_UNUSED:
        case ROULETTE_TYPE_HORIZONTAL_CENTRED:
        default:
            return { 0, 0, w, h };
    }
}

std::vector<std::optional<juce::Rectangle<int>>> RouletteButton::computeCellBounds (ROULETTE_TYPE type, int width, int height,
                                                                                    int visibleCount, int cellCount)
{
    // There is one optional per cell; cells beyond the visible count, or in layouts without cells,
    // stay empty.
    std::vector<std::optional<juce::Rectangle<int>>> cells ((size_t) juce::jmax (0, cellCount));
    const int W = width, H = height;
    const int n = juce::jmin (visibleCount, cellCount);

    if (W < 2 || H < 2 || n < 1)
        return cells;

    const auto set = [&cells] (int i, juce::Rectangle<int> r) {
        if (i >= 0 && i < (int) cells.size())
            cells[(size_t) i] = r;
    };

    switch (type)
    {
        case ROULETTE_TYPE_VERTICAL:
        {
            // With H = 100 and 3 cells, e = 33; the cells start at y = 0, 33 and 66, and the last
            // takes the remaining 34.
            const int e = H / n;
            const int h = juce::jmin (e, H);

            for (int i = 0; i < n; ++i)
                set (i, { 0, i * e, W, i == n - 1 ? H - i * e : h });

            break;
        }

        case ROULETTE_TYPE_HORIZONTAL:
        {
            // The middle cell m starts at the centre, cells to its right step by e, and cell 0
            // stretches to the left edge. With W = 100 and n = 3 (e = 33, x0 = 50), the cells are
            // [0, 50), [50, 83) and [83, 100).
            const int e = roundHalfAway ((float) W / (float) n);
            const int c = juce::jmin (e, W);
            const int m = n / 2;
            const int x0 = W / 2;

            for (int i = m; i < n; ++i)
            {
                const int x = x0 + (i - m) * e;
                set (i, { x, 0, i == n - 1 ? juce::jmax (0, W - x) : c, H });
            }

            for (int i = m; i >= 0; --i)
            {
                const int x = x0 - (m - i) * e;
                const int w = juce::jmin (e, W - c);

                if (i == 0)
                    set (i, { 0, 0, juce::jmax (0, x + w), H });
                else
                    set (i, { x, 0, w, H });
            }

            break;
        }

        case ROULETTE_TYPE_HORIZONTAL_CENTRED:
        {
            // Two cells are cut by the edges; fewer than three visible cells share the width as one would.
            const float ef = (float) W / (float) juce::jmax (1, n - 2);
            // With W = 100 and n = 5, ef is 33.33, e = 33, x0 = 33 and m = 2. The cells start at x
            // = -33, 0, 33, 66 and 99, and cells beyond the visible count keep stepping right.
            const int e = roundHalfAway (ef);
            const int c = juce::jmin (e, W);
            const int x0 = (int) ((float) W / 2.0f - ef / 2.0f);
            const int m = n / 2;

            for (int i = m; i < cellCount; ++i)
                set (i, { x0 + (i - m) * e, 0, c, H });

            for (int i = m; i >= 0; --i)
                set (i, { x0 - (m - i) * e, 0, c, H });

            break;
        }

        case ROULETTE_TYPE_NONE:
        case ROULETTE_TYPE_UNUSED:
        default:
            break;
    }

    return cells;
}

void RouletteButton::resized()
{
    const int W = getWidth(), H = getHeight();

    // Below 2 pixels in either direction the cells keep their old bounds.
    if (W < 2 || H < 2)
        return;

    const juce::MessageManagerLock mml;
    const juce::ScopedLock sl (m_lock);

    const auto cells = computeCellBounds (m_type, W, H, m_visibleNum, m_buttons.size());

    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].has_value())
            m_buttons[(int) i]->setBounds (*cells[i]);

    // The faces take the size of a regular cell: the first of a stack, the middle one of a row.
    juce::Rectangle<int> faceSize;
    // With 5 visible cells in a row, cell 2 is the regular one.
    const int regular = m_type == ROULETTE_TYPE_VERTICAL ? 0 : juce::jmin (m_visibleNum, m_buttons.size()) / 2;

    if (regular < (int) cells.size() && cells[(size_t) regular].has_value())
        faceSize = *cells[(size_t) regular];

    // When there is no regular cell, the faces take the whole component's size.
    if (faceSize.isEmpty())
        faceSize = getLocalBounds();

    // Passing true sets the redraw flag, so each face is repainted at its new size on its next
    // draw.
    m_normalFace.setImageSize (faceSize, true);
    m_darkFace.setImageSize (faceSize, true);
}

void RouletteButton::_createRecords (const std::function<void (One_RouletButton_Info&)>& install)
{
    const juce::MessageManagerLock mml;
    const juce::ScopedLock sl (m_lock);

    _retireButtonInfos();

    const int nameCount = m_names.size();
    // With names {A, B} and 5 visible cells, the records read A, B, A, B, A; with no names, they
    // keep an empty name.
    const int count = juce::jmax (m_maxVisibleNum, nameCount);

    for (int i = 0; i < count; ++i)
    {
        auto* info = m_infos.add (new One_RouletButton_Info());
        info->m_index = i;

        if (nameCount > 0)
            info->m_name = m_names[i % nameCount];

        info->m_owner = this;
        // Runs after m_owner is set, so the installed closures can rely on it.
        install (*info);
    }
}

} // namespace nubo
