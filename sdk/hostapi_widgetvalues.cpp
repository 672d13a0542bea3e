// Host API entries for the value widgets of plug-in windows: scroll bars, sliders, group
// boxes, text fields, progress indicators, graphs and pictures.
#include <cmath>
#include <cstdint>

#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/sdkwindow.h"
#include "support/translate.h"
#include "ui/toolkit/graph.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/progress.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/textfields.h"

namespace {

const char* valueWidgetShownText(const char* text) { return translateText(text ? text : ""); }

void graphColourOfWord(SColour& colour, std::int32_t word) {
    const auto w = static_cast<std::uint32_t>(word);
    colour.r = static_cast<int>((w >> 16) & 0xFF);
    colour.g = static_cast<int>((w >> 8) & 0xFF);
    colour.b = static_cast<int>(w & 0xFF);
}

CTrace* graphTrace(std::int32_t win, std::int32_t comp, std::int32_t traceId) {
    auto* graph = sdkWidget<CGraph>(win, comp);
    return graph ? graph->findTrace(traceId) : nullptr;
}

}  // namespace

extern "C" {

void zylHostSetUIScrollbarMin(std::int32_t win, std::int32_t comp, float minimum) {
    if (auto* bar = sdkWidget<CScrollBar>(win, comp)) {
        bar->minimum = minimum;
        bar->valueChanged();
    }
}

void zylHostSetUIScrollbarMax(std::int32_t win, std::int32_t comp, float maximum) {
    if (auto* bar = sdkWidget<CScrollBar>(win, comp)) {
        bar->maximum = maximum;
        bar->valueChanged();
    }
}

// Clamped into the range; 'valu' only when that changes the value.
void zylHostSetUIScrollbarValue(std::int32_t win, std::int32_t comp, float value) {
    auto* bar = sdkWidget<CScrollBar>(win, comp);
    if (!bar) return;
    float v = std::isnan(value) ? bar->minimum : value;
    if (v > bar->maximum) v = bar->maximum;
    if (v < bar->minimum) v = bar->minimum;
    if (v == bar->value) return;
    bar->value = v;
    bar->valueChanged();
}

float zylHostGetUIScrollbarMin(std::int32_t win, std::int32_t comp) {
    return widgetField<CScrollBar>(win, comp, &CScrollBar::minimum);
}

float zylHostGetUIScrollbarMax(std::int32_t win, std::int32_t comp) {
    return widgetField<CScrollBar>(win, comp, &CScrollBar::maximum);
}

float zylHostGetUIScrollbarValue(std::int32_t win, std::int32_t comp) {
    return widgetField<CScrollBar>(win, comp, &CScrollBar::value);
}

void zylHostSetUIScrollbarPageSize(std::int32_t win, std::int32_t comp, float pageSize) {
    if (auto* bar = sdkWidget<CScrollBar>(win, comp)) bar->pageStep = pageSize;
}

float zylHostGetUIScrollbarPageSize(std::int32_t win, std::int32_t comp) {
    return widgetField<CScrollBar>(win, comp, &CScrollBar::pageStep);
}

void zylHostSetUISliderMajorTickSpacing(std::int32_t win, std::int32_t comp, float spacing) {
    if (auto* slider = sdkWidget<CSlider>(win, comp)) slider->largeInterval = spacing;
}

void zylHostSetUISliderMinorTickSpacing(std::int32_t win, std::int32_t comp, float spacing) {
    if (auto* slider = sdkWidget<CSlider>(win, comp)) slider->smallInterval = spacing;
}

void zylHostSetUISliderSnapToTicks(std::int32_t win, std::int32_t comp, std::int32_t flag) {
    if (auto* slider = sdkWidget<CSlider>(win, comp)) slider->snap = flag ? 1 : 0;
}

void zylHostSetUISliderDrawMajorTicks(std::int32_t win, std::int32_t comp, std::int32_t flag) {
    if (auto* slider = sdkWidget<CSlider>(win, comp)) slider->showLargeTicks = flag ? 1 : 0;
}

void zylHostSetUISliderDrawMinorTicks(std::int32_t win, std::int32_t comp, std::int32_t flag) {
    if (auto* slider = sdkWidget<CSlider>(win, comp)) slider->showSmallTicks = flag ? 1 : 0;
}

float zylHostGetUISliderMajorTickSpacing(std::int32_t win, std::int32_t comp) {
    return widgetField<CSlider>(win, comp, &CSlider::largeInterval);
}

float zylHostGetUISliderMinorTickSpacing(std::int32_t win, std::int32_t comp) {
    return widgetField<CSlider>(win, comp, &CSlider::smallInterval);
}

std::int32_t zylHostGetUISliderSnapToTicks(std::int32_t win, std::int32_t comp) {
    return widgetField<CSlider>(win, comp, &CSlider::snap);
}

std::int32_t zylHostGetUISliderDrawMajorTicks(std::int32_t win, std::int32_t comp) {
    return widgetField<CSlider>(win, comp, &CSlider::showLargeTicks);
}

std::int32_t zylHostGetUISliderDrawMinorTicks(std::int32_t win, std::int32_t comp) {
    return widgetField<CSlider>(win, comp, &CSlider::showSmallTicks);
}

void zylHostSetUISliderLabel(std::int32_t win, std::int32_t comp, const char* text) {
    if (auto* slider = sdkWidget<CSlider>(win, comp)) slider->setText(valueWidgetShownText(text));
}

void zylHostSetUIGroupBoxLabel(std::int32_t win, std::int32_t comp, const char* text) {
    if (auto* box = sdkWidget<CGroupBox>(win, comp)) box->setText(valueWidgetShownText(text));
}

void zylHostSetUITextMaxChars(std::int32_t win, std::int32_t comp, std::int32_t maximum) {
    if (auto* field = sdkWidget<CTextField>(win, comp)) field->setMaxLength(maximum);
}

std::int32_t zylHostGetUITextMaxChars(std::int32_t win, std::int32_t comp) {
    return widgetField<CTextField>(win, comp, &CTextField::maxLength);
}

void zylHostUseUITextPassword(std::int32_t win, std::int32_t comp, std::int32_t flag) {
    if (auto* field = sdkWidget<CTextField>(win, comp)) {
        field->setPassword(flag != 0);
        field->redraw();
    }
}

std::int32_t zylHostIsUITextPassword(std::int32_t win, std::int32_t comp) {
    return widgetField<CTextField>(win, comp, &CTextField::password);
}

std::int32_t zylHostGetUITextLength(std::int32_t win, std::int32_t comp) {
    auto* field = sdkWidget<CTextField>(win, comp);
    return field ? field->length() : 0;
}

// Null empties the field.
void zylHostSetUITextText(std::int32_t win, std::int32_t comp, const char* text) {
    if (auto* field = sdkWidget<CTextField>(win, comp)) {
        field->setFieldText(text ? translateText(text) : nullptr);
        field->redraw();
    }
}

const char* zylHostGetUITextText(std::int32_t win, std::int32_t comp) {
    auto* field = sdkWidget<CTextField>(win, comp);
    return field ? field->text.c_str() : "";
}

void zylHostSetUITextSelection(std::int32_t win, std::int32_t comp, std::int32_t first, std::int32_t second) {
    if (auto* field = sdkWidget<CTextField>(win, comp)) {
        field->setSelection(first, second);
        field->redraw();
    }
}

// The larger bound first.
void zylHostGetUITextSelection(std::int32_t win, std::int32_t comp, std::int32_t* first, std::int32_t* second) {
    int larger = 0, smaller = 0;
    if (auto* field = sdkWidget<CTextField>(win, comp)) field->getSelection(larger, smaller);
    if (first) *first = larger;
    if (second) *second = smaller;
}

void zylHostSetUIProgressIndeterminate(std::int32_t win, std::int32_t comp, std::int32_t flag) {
    if (auto* progress = sdkWidget<CProgressIndicator>(win, comp)) progress->setIndeterminate(flag != 0);
}

std::int32_t zylHostGetUIProgressIndeterminate(std::int32_t win, std::int32_t comp) {
    return widgetField<CProgressIndicator>(win, comp, &CProgressIndicator::indeterminate);
}

void zylHostSetUIProgressMin(std::int32_t win, std::int32_t comp, std::int32_t minimum) {
    if (auto* progress = sdkWidget<CProgressIndicator>(win, comp)) progress->setMinimum(minimum);
}

std::int32_t zylHostGetUIProgressMin(std::int32_t win, std::int32_t comp) {
    return widgetField<CProgressIndicator>(win, comp, &CProgressIndicator::minimum);
}

void zylHostSetUIProgressMax(std::int32_t win, std::int32_t comp, std::int32_t maximum) {
    if (auto* progress = sdkWidget<CProgressIndicator>(win, comp)) progress->setMaximum(maximum);
}

std::int32_t zylHostGetUIProgressMax(std::int32_t win, std::int32_t comp) {
    return widgetField<CProgressIndicator>(win, comp, &CProgressIndicator::maximum);
}

void zylHostSetUIProgressValue(std::int32_t win, std::int32_t comp, std::int32_t value) {
    if (auto* progress = sdkWidget<CProgressIndicator>(win, comp)) progress->setProgress(value);
}

std::int32_t zylHostGetUIProgressValue(std::int32_t win, std::int32_t comp) {
    return widgetField<CProgressIndicator>(win, comp, &CProgressIndicator::value);
}

// A new trace spans the graph's grid.
void* zylHostAddUIGraphTrace(std::int32_t win, std::int32_t comp, std::int32_t traceId, std::int32_t kind) {
    auto* graph = sdkWidget<CGraph>(win, comp);
    if (!graph || (kind != CGraph::kPointTrace && kind != CGraph::kLineTrace)) return nullptr;
    CTrace* trace = graph->addTrace(traceId, kind);
    if (trace) trace->setRange(graph->gridXMin, graph->gridYMin, graph->gridXMax, graph->gridYMax);
    return trace;
}

void zylHostRemoveUIGraphTrace(std::int32_t win, std::int32_t comp, std::int32_t traceId) {
    auto* graph = sdkWidget<CGraph>(win, comp);
    if (CTrace* trace = graph ? graph->findTrace(traceId) : nullptr) graph->removeTrace(trace, true);
}

void zylHostRemoveAllUIGraphTraces(std::int32_t win, std::int32_t comp) {
    if (auto* graph = sdkWidget<CGraph>(win, comp)) graph->removeAllTraces(true);
}

void zylHostAddUIGraphTracePoint(std::int32_t win, std::int32_t comp, std::int32_t traceId, float x, float y) {
    if (CTrace* trace = graphTrace(win, comp, traceId)) trace->addPoint(x, y);
}

void zylHostClearUIGraphTracePoints(std::int32_t win, std::int32_t comp, std::int32_t traceId) {
    if (CTrace* trace = graphTrace(win, comp, traceId)) trace->clearPoints();
}

void zylHostSetUIGraphTraceRange(std::int32_t win, std::int32_t comp, std::int32_t traceId, float xMin, float yMin,
                                 float xMax, float yMax) {
    if (CTrace* trace = graphTrace(win, comp, traceId)) trace->setRange(xMin, yMin, xMax, yMax);
}

void zylHostSetUIGraphTraceColor(std::int32_t win, std::int32_t comp, std::int32_t traceId, std::int32_t colour) {
    if (CTrace* trace = graphTrace(win, comp, traceId)) graphColourOfWord(trace->colour, colour);
}

void zylHostSetUIGraphUseGrid(std::int32_t win, std::int32_t comp, std::int32_t flag) {
    if (auto* graph = sdkWidget<CGraph>(win, comp)) graph->gridOn = flag != 0;
}

void zylHostSetUIGraphGridRange(std::int32_t win, std::int32_t comp, float xMin, float yMin, float xMax, float yMax) {
    if (auto* graph = sdkWidget<CGraph>(win, comp)) {
        graph->gridXMin = xMin;
        graph->gridYMin = yMin;
        graph->gridXMax = xMax;
        graph->gridYMax = yMax;
    }
}

void zylHostSetUIGraphGridSpacing(std::int32_t win, std::int32_t comp, float xSpacing, float ySpacing) {
    if (auto* graph = sdkWidget<CGraph>(win, comp)) {
        graph->gridXStep = xSpacing;
        graph->gridYStep = ySpacing;
    }
}

void zylHostSetUIGraphGridColor(std::int32_t win, std::int32_t comp, std::int32_t colour) {
    if (auto* graph = sdkWidget<CGraph>(win, comp)) graphColourOfWord(graph->lineColour, colour);
}

void zylHostSetUIGraphGridBackColor(std::int32_t win, std::int32_t comp, std::int32_t colour) {
    if (auto* graph = sdkWidget<CGraph>(win, comp)) graphColourOfWord(graph->backgroundColour, colour);
}

void zylHostGetUIGraphGridRange(std::int32_t win, std::int32_t comp, float* xMin, float* yMin, float* xMax,
                                float* yMax) {
    const CGraph* graph = sdkWidget<CGraph>(win, comp);
    if (xMin) *xMin = graph ? graph->gridXMin : 0.0f;
    if (yMin) *yMin = graph ? graph->gridYMin : 0.0f;
    if (xMax) *xMax = graph ? graph->gridXMax : 0.0f;
    if (yMax) *yMax = graph ? graph->gridYMax : 0.0f;
}

void zylHostGetUIGraphGridSpacing(std::int32_t win, std::int32_t comp, float* xSpacing, float* ySpacing) {
    const CGraph* graph = sdkWidget<CGraph>(win, comp);
    if (xSpacing) *xSpacing = graph ? graph->gridXStep : 0.0f;
    if (ySpacing) *ySpacing = graph ? graph->gridYStep : 0.0f;
}

void zylHostSetUIPictureImage(std::int32_t win, std::int32_t comp, const char* fileName) {
    auto* picture = sdkWidget<CPicture>(win, comp);
    if (picture && fileName && pluginArtFileOpens(fileName)) picture->load(fileName);
}

}  // extern "C"

void fillWidgetValueEntries(ZylHostEntry* table) {
    table[kHostSetUIScrollbarMin] = reinterpret_cast<ZylHostEntry>(zylHostSetUIScrollbarMin);
    table[kHostSetUIScrollbarMax] = reinterpret_cast<ZylHostEntry>(zylHostSetUIScrollbarMax);
    table[kHostSetUIScrollbarValue] = reinterpret_cast<ZylHostEntry>(zylHostSetUIScrollbarValue);
    table[kHostGetUIScrollbarMin] = reinterpret_cast<ZylHostEntry>(zylHostGetUIScrollbarMin);
    table[kHostGetUIScrollbarMax] = reinterpret_cast<ZylHostEntry>(zylHostGetUIScrollbarMax);
    table[kHostGetUIScrollbarValue] = reinterpret_cast<ZylHostEntry>(zylHostGetUIScrollbarValue);
    table[kHostSetUIScrollbarPageSize] = reinterpret_cast<ZylHostEntry>(zylHostSetUIScrollbarPageSize);
    table[kHostGetUIScrollbarPageSize] = reinterpret_cast<ZylHostEntry>(zylHostGetUIScrollbarPageSize);
    table[kHostSetUISliderMajorTickSpacing] = reinterpret_cast<ZylHostEntry>(zylHostSetUISliderMajorTickSpacing);
    table[kHostSetUISliderMinorTickSpacing] = reinterpret_cast<ZylHostEntry>(zylHostSetUISliderMinorTickSpacing);
    table[kHostSetUISliderSnapToTicks] = reinterpret_cast<ZylHostEntry>(zylHostSetUISliderSnapToTicks);
    table[kHostSetUISliderDrawMajorTicks] = reinterpret_cast<ZylHostEntry>(zylHostSetUISliderDrawMajorTicks);
    table[kHostSetUISliderDrawMinorTicks] = reinterpret_cast<ZylHostEntry>(zylHostSetUISliderDrawMinorTicks);
    table[kHostGetUISliderMajorTickSpacing] = reinterpret_cast<ZylHostEntry>(zylHostGetUISliderMajorTickSpacing);
    table[kHostGetUISliderMinorTickSpacing] = reinterpret_cast<ZylHostEntry>(zylHostGetUISliderMinorTickSpacing);
    table[kHostGetUISliderSnapToTicks] = reinterpret_cast<ZylHostEntry>(zylHostGetUISliderSnapToTicks);
    table[kHostGetUISliderDrawMajorTicks] = reinterpret_cast<ZylHostEntry>(zylHostGetUISliderDrawMajorTicks);
    table[kHostGetUISliderDrawMinorTicks] = reinterpret_cast<ZylHostEntry>(zylHostGetUISliderDrawMinorTicks);
    table[kHostSetUISliderLabel] = reinterpret_cast<ZylHostEntry>(zylHostSetUISliderLabel);
    table[kHostSetUIGroupBoxLabel] = reinterpret_cast<ZylHostEntry>(zylHostSetUIGroupBoxLabel);
    table[kHostSetUITextMaxChars] = reinterpret_cast<ZylHostEntry>(zylHostSetUITextMaxChars);
    table[kHostGetUITextMaxChars] = reinterpret_cast<ZylHostEntry>(zylHostGetUITextMaxChars);
    table[kHostUseUITextPassword] = reinterpret_cast<ZylHostEntry>(zylHostUseUITextPassword);
    table[kHostIsUITextPassword] = reinterpret_cast<ZylHostEntry>(zylHostIsUITextPassword);
    table[kHostGetUITextLength] = reinterpret_cast<ZylHostEntry>(zylHostGetUITextLength);
    table[kHostSetUITextText] = reinterpret_cast<ZylHostEntry>(zylHostSetUITextText);
    table[kHostGetUITextText] = reinterpret_cast<ZylHostEntry>(zylHostGetUITextText);
    table[kHostSetUITextSelection] = reinterpret_cast<ZylHostEntry>(zylHostSetUITextSelection);
    table[kHostGetUITextSelection] = reinterpret_cast<ZylHostEntry>(zylHostGetUITextSelection);
    table[kHostSetUIProgressIndeterminate] = reinterpret_cast<ZylHostEntry>(zylHostSetUIProgressIndeterminate);
    table[kHostGetUIProgressIndeterminate] = reinterpret_cast<ZylHostEntry>(zylHostGetUIProgressIndeterminate);
    table[kHostSetUIProgressMin] = reinterpret_cast<ZylHostEntry>(zylHostSetUIProgressMin);
    table[kHostGetUIProgressMin] = reinterpret_cast<ZylHostEntry>(zylHostGetUIProgressMin);
    table[kHostSetUIProgressMax] = reinterpret_cast<ZylHostEntry>(zylHostSetUIProgressMax);
    table[kHostGetUIProgressMax] = reinterpret_cast<ZylHostEntry>(zylHostGetUIProgressMax);
    table[kHostSetUIProgressValue] = reinterpret_cast<ZylHostEntry>(zylHostSetUIProgressValue);
    table[kHostGetUIProgressValue] = reinterpret_cast<ZylHostEntry>(zylHostGetUIProgressValue);
    table[kHostAddUIGraphTrace] = reinterpret_cast<ZylHostEntry>(zylHostAddUIGraphTrace);
    table[kHostRemoveUIGraphTrace] = reinterpret_cast<ZylHostEntry>(zylHostRemoveUIGraphTrace);
    table[kHostRemoveAllUIGraphTraces] = reinterpret_cast<ZylHostEntry>(zylHostRemoveAllUIGraphTraces);
    table[kHostAddUIGraphTracePoint] = reinterpret_cast<ZylHostEntry>(zylHostAddUIGraphTracePoint);
    table[kHostClearUIGraphTracePoints] = reinterpret_cast<ZylHostEntry>(zylHostClearUIGraphTracePoints);
    table[kHostSetUIGraphTraceRange] = reinterpret_cast<ZylHostEntry>(zylHostSetUIGraphTraceRange);
    table[kHostSetUIGraphTraceColor] = reinterpret_cast<ZylHostEntry>(zylHostSetUIGraphTraceColor);
    table[kHostSetUIGraphUseGrid] = reinterpret_cast<ZylHostEntry>(zylHostSetUIGraphUseGrid);
    table[kHostSetUIGraphGridRange] = reinterpret_cast<ZylHostEntry>(zylHostSetUIGraphGridRange);
    table[kHostSetUIGraphGridSpacing] = reinterpret_cast<ZylHostEntry>(zylHostSetUIGraphGridSpacing);
    table[kHostSetUIGraphGridColor] = reinterpret_cast<ZylHostEntry>(zylHostSetUIGraphGridColor);
    table[kHostSetUIGraphGridBackColor] = reinterpret_cast<ZylHostEntry>(zylHostSetUIGraphGridBackColor);
    table[kHostGetUIGraphGridRange] = reinterpret_cast<ZylHostEntry>(zylHostGetUIGraphGridRange);
    table[kHostGetUIGraphGridSpacing] = reinterpret_cast<ZylHostEntry>(zylHostGetUIGraphGridSpacing);
    table[kHostSetUIPictureImage] = reinterpret_cast<ZylHostEntry>(zylHostSetUIPictureImage);
}
