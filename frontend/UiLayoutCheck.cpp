// UiLayoutCheck.cpp -- the boxes the renderer would draw, and the overlaps and overflows between them.
#include "frontend/UiLayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "frontend/FontAtlas.h"

namespace frontend {

using engine::UiBox;
using engine::Vec2;

namespace {

// Pixels two boxes may share before they count as overlapping (anti-aliased edges, rounding).
constexpr float kSlack = 1.5f;
// Pictures fainter than this let what lies beneath show through.
constexpr float kOpaque = 0.5f;
// The least contrast between a text and the panel behind it (the usual floor for large text).
constexpr float kContrast = 3.0f;

// Relative luminance from 0 for black to 1 for white: each channel is taken from sRGB to linear
// light before weighting, since the weights only hold for linear values. Alpha is ignored, so
// see-through colours must be blended first.
float luminance(const engine::Color& c) {
    auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
// The lighter colour always goes on top, so the argument order does not matter. The result runs
// from 1 for equal luminance to 1.05 / 0.05 = 21 for black on white.
float contrast(const engine::Color& a, const engine::Color& b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A set of objects that show together. Each switched-off object starts a new layer under that of
// its parent, so the layers form a tree whose root is what shows at the start.
struct Layer {
    int parent = -1;
    std::string path;
};

struct Item {
    int layer = 0;
    // Position in drawing order, shared by everything on one object; a higher number is drawn
    // later, on top.
    int order = 0;
    const engine::GameObject* object = nullptr;
    std::string path;
    bool isText = false;
    // A plain rectangle: a panel that can hide what lies beneath.
    bool panel = false;
    // A text's colour, or a panel's.
    engine::Color color;
    // The text after translation; empty for pictures.
    std::string shown;
    UiBox box;  // ink box of a text, drawn box of a picture
};

// Boxes that do not meet give a maximum below the minimum, so callers must test the size before
// treating the result as a real box.
UiBox intersect(const UiBox& a, const UiBox& b) {
    return {engine::max(a.min, b.min), engine::min(a.max, b.max)};
}
// The shared part must exceed the slack on both axes: spans 0..10 and 8..20 share 2 pixels and
// count, 0..10 and 9..20 share 1 and do not.
bool overlaps(const UiBox& a, const UiBox& b) {
    const UiBox i = intersect(a, b);
    return i.max.x - i.min.x > kSlack && i.max.y - i.min.y > kSlack;
}
bool covers(const UiBox& outer, const UiBox& inner) {
    return outer.min.x <= inner.min.x + kSlack && outer.min.y <= inner.min.y + kSlack &&
           outer.max.x >= inner.max.x - kSlack && outer.max.y >= inner.max.y - kSlack;
}

std::string describe(const UiBox& b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f,%.0f .. %.0f,%.0f]", b.min.x, b.min.y, b.max.x, b.max.y);
    return buf;
}

// addCanvas walks each canvas, turning texts and pictures into items and noting texts too big for
// their boxes; run then compares the items with each other. Canvases must be added in drawing
// order, because the order numbers carry on from one to the next.
class Checker {
  public:
    Checker(Vec2 screen, const FontAtlas& font, const engine::StringTable* table)
        : screen_(screen), font_(font), table_(table) {
        layers_.push_back({-1, "(screen)"});
    }

    // walk tests activeSelf only on children, so the root and the objects above it are tested
    // here.
    void addCanvas(const engine::GameObject& root, const std::string& path) {
        // A canvas inside a switched-off holder (a mode's own HUD) shows only when the holder is switched on.
        bool shown = true;
        for (const engine::GameObject* o = &root; o; o = o->parent()) shown = shown && o->activeSelf();
        walk(root, path, shown ? 0 : newLayer(0, path), false, {});
    }

    std::vector<LayoutFault> run() {
        // Moves the size faults out of the member, so run is meant to be called once, after the
        // last canvas.
        std::vector<LayoutFault> faults = std::move(fit_);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const Item& a = items_[i];
            if (!a.isText) continue;
            engine::Color behind;
            if (const Item* back = panelBehind(a, behind); back && contrast(a.color, behind) < kContrast) {
                char ratio[32];
                std::snprintf(ratio, sizeof ratio, "%.1f", static_cast<double>(contrast(a.color, behind)));
                faults.push_back({"text \"" + a.shown + "\" at " + a.path + " is hard to read on the panel at " +
                                  back->path + " (contrast " + ratio + ", needs 3)"});
            }
            for (std::size_t j = 0; j < items_.size(); ++j) {
                const Item& b = items_[j];
                // Only items drawn at or after the text can spoil it; what lies beneath is left to
                // panelBehind.
                if (i == j || b.order < a.order || !overlaps(a.box, b.box)) continue;
                if (b.isText) {
                    // Two texts on one object share an order and would meet twice, as (i, j) and
                    // (j, i); only the first is kept.
                    if (j < i && b.order == a.order) continue;
                    if (!coVisible(a.layer, b.layer) || coveredBetween(a, b)) continue;
                    faults.push_back({"text \"" + a.shown + "\" at " + a.path + " " + describe(a.box) +
                                      " overlaps text \"" + b.shown + "\" at " + b.path + " " + describe(b.box)});
                } else if (b.layer == a.layer && !isAncestor(b.object, a.object)) {
                    // An ancestor is drawn before its children, so the isAncestor test matters for
                    // a picture on the text's own object, which shares its order.
                    faults.push_back({"text \"" + a.shown + "\" at " + a.path + " " + describe(a.box) +
                                      " is covered by the picture at " + b.path + " " + describe(b.box)});
                } else if (b.panel && b.layer != a.layer && isLayerAncestor(a.layer, b.layer) && !covers(b.box, a.box) &&
                           !hiddenBefore(a, b)) {
                    // A part shown over the text hides some of it: neither readable nor out of the way.
                    faults.push_back({"text \"" + a.shown + "\" at " + a.path + " " + describe(a.box) +
                                      " is half hidden by the panel at " + b.path + " " + describe(b.box)});
                }
            }
        }
        return faults;
    }

  private:
    int newLayer(int parent, const std::string& path) {
        layers_.push_back({parent, path});
        return static_cast<int>(layers_.size()) - 1;
    }
    // A layer counts as its own ancestor. A parent is added before its children and so has a
    // smaller index, which means the climb ends at -1.
    bool isLayerAncestor(int ancestor, int layer) const {
        for (int l = layer; l >= 0; l = layers_[static_cast<std::size_t>(l)].parent)
            if (l == ancestor) return true;
        return false;
    }
    // Showing a layer implies showing those above it, so two layers on one branch can appear
    // together. Two switched-off siblings, such as layers 1 and 2 both under 0, are taken as
    // alternatives and not compared.
    bool coVisible(int a, int b) const { return isLayerAncestor(a, b) || isLayerAncestor(b, a); }
    static bool isAncestor(const engine::GameObject* maybe, const engine::GameObject* o) {
        for (const engine::GameObject* p = o; p; p = p->parent())
            if (p == maybe) return true;
        return false;
    }
    // A picture of a part shown over `a` and under `b` that hides the place where they meet.
    bool coveredBetween(const Item& a, const Item& b) const {
        // Only the shared area has to be hidden. If text `a` has order 3 in layer 0, and a
        // switched-off popup has a picture at 10 and text `b` at 11, the popup's picture hides `a`
        // wherever `b` crosses it, so there is no fault.
        const UiBox meet = intersect(a.box, b.box);
        for (const Item& c : items_)
            if (!c.isText && c.order > a.order && c.order < b.order && c.layer != a.layer &&
                isLayerAncestor(c.layer, b.layer) && !isLayerAncestor(c.layer, a.layer) && covers(c.box, meet))
                return true;
        return false;
    }

    // The top-most panel drawn under the whole of text `a` whenever it shows, and the colour the panels under
    // the text add up to (see-through ones blended over those beneath, from the dark 3-D view up).
    const Item* panelBehind(const Item& a, engine::Color& seen) const {
        // A panel counts only if its layer is the text's own or one above it, since otherwise the
        // text could show without it. Equal order is allowed for a panel on the text's own object.
        std::vector<const Item*> under;
        for (const Item& c : items_)
            if (c.panel && c.order <= a.order && isLayerAncestor(c.layer, a.layer) && covers(c.box, a.box))
                under.push_back(&c);
        // Blending depends on the order, and the stable sort keeps panels of equal order as they
        // were collected.
        std::stable_sort(under.begin(), under.end(), [](const Item* x, const Item* y) { return x->order < y->order; });
        seen = engine::Color{0, 0, 0, 1};
        for (const Item* c : under) {
            // A white panel with alpha 0.5 over the black start gives 0.5 in each channel; an
            // opaque one replaces all that lies beneath.
            const float t = std::clamp(c->color.a, 0.0f, 1.0f);
            seen = engine::Color{c->color.r * t + seen.r * (1 - t), c->color.g * t + seen.g * (1 - t),
                                 c->color.b * t + seen.b * (1 - t), 1};
        }
        return under.empty() ? nullptr : under.back();
    }

    // A panel of the parts shown over `a`, at or under `b`, that hides the whole of `a` anyway.
    bool hiddenBefore(const Item& a, const Item& b) const {
        // Spares a popup whose backdrop already hides the text from a second panel's partial
        // overlap. The layer of `c` must lie between those of `a` and `b`, so that it shows
        // whenever `b` does.
        for (const Item& c : items_)
            if (c.panel && c.order > a.order && c.order <= b.order && c.layer != a.layer &&
                isLayerAncestor(c.layer, b.layer) && isLayerAncestor(a.layer, c.layer) && covers(c.box, a.box))
                return true;
        return false;
    }

    // Visits an object before its children, so children get higher order numbers than their parent
    // and later siblings higher than earlier ones. `clip` and `clipped` are copies, so a scroll
    // area affects only its own subtree.
    void walk(const engine::GameObject& o, const std::string& path, int layer, bool clipped, UiBox clip) {
        const engine::UiLayout layout = engine::UiRect::layoutOf(o, screen_);
        // Without a valid layout the object and everything below it are left out.
        if (!layout.valid()) return;
        const UiBox box = layout.screenBox();
        const int order = order_++;
        for (const auto& comp : o.components()) {
            if (!comp->enabled()) continue;
            if (comp->is<engine::Text>()) addText(static_cast<const engine::Text&>(*comp), o, path, layer, order,
                                                  box, layout.pixelScale().y, clipped, clip);
            else if (comp->is<engine::Image>()) {
                const auto& img = static_cast<const engine::Image&>(*comp);
                // An image that displays no picture is a plain rectangle and is recorded as a
                // panel, which can serve as a text's background.
                if (img.color.a >= kOpaque)
                    addPicture(o, path, layer, order, box, clipped, clip, img.displayedPicture().empty(), img.color);
            }
        }
        if (const auto* slider = o.getComponent<engine::Slider>(); slider && slider->enabled()) {
            // The knob reaches past the ends of the track by its radius.
            const float r = box.size().y * 0.45f;
            // A 200 by 20 track at x 100..300 gives r = 9 and a box of 91..309. The knob is not a
            // panel, so its colour is never used for contrast.
            addPicture(o, path + " (knob)", layer, order, {{box.min.x - r, box.min.y}, {box.max.x + r, box.max.y}},
                       clipped, clip, false, engine::Color::white);
        }
        // Done after the object's own components, so its pictures are not cut by its own box.
        // Nested scroll areas narrow the clip to the part they share.
        if (o.getComponent<engine::ScrollRect>()) {
            clip = clipped ? intersect(clip, box) : box;
            clipped = true;
        }
        for (const auto& child : o.children()) {
            const std::string childPath = path + "/" + child->name();
            // Switched-off children are walked too, in a new layer, so that parts shown later are
            // checked as well.
            walk(*child, childPath, child->activeSelf() ? layer : newLayer(layer, childPath), clipped, clip);
        }
    }

    void addPicture(const engine::GameObject& o, const std::string& path, int layer, int order, UiBox box,
                    bool clipped, const UiBox& clip, bool panel, engine::Color color) {
        if (clipped) box = intersect(box, clip);
        // Pictures scrolled out of view or thinner than the slack cannot cause an overlap worth
        // reporting.
        if (box.max.x - box.min.x <= kSlack || box.max.y - box.min.y <= kSlack) return;
        items_.push_back({layer, order, &o, path, false, panel, color, {}, box});
    }

    void addText(const engine::Text& t, const engine::GameObject& o, const std::string& path, int layer, int order,
                 const UiBox& box, float pixelScale, bool clipped, const UiBox& clip) {
        std::string shown = t.text();
        if (table_ && t.translate) shown = table_->translate(shown);
        // The font size is in layout units; the vertical pixel scale turns it into screen pixels,
        // the unit of the boxes.
        const float px = static_cast<float>(t.fontSize) * pixelScale;
        if (shown.empty() || px <= 0.5f) return;
        const auto lines = font_.wrapLines(shown, px, t.bold, box.size().x, true);
        float width = 0;
        for (const TextLine& l : lines) width = std::max(width, l.width);
        const float lh = font_.lineHeight(px);
        // The last line adds only its ascent and descent, not a full line height: three lines of
        // height 20 with ascent 15 and descent -4 give 40 + 19 = 59, against a total of 60.
        const float inkHeight = lh * static_cast<float>(lines.size() - 1) + (font_.ascent(px) - font_.descent(px));
        // The alignment value encodes row * 3 + column, so 5 gives row 1 and column 2: middle
        // right.
        const int a = static_cast<int>(t.alignment), row = a / 3, col = a % 3;
        const float total = lh * static_cast<float>(lines.size());
        // Y grows upwards, so the top edge is max.y. In a box from 0 to 100 with a total of 60 the
        // text starts at 100, 80 or 60 for rows 0, 1 and 2.
        float top = box.max.y;
        if (row == 1) top = box.center().y + total * 0.5f;
        if (row == 2) top = box.min.y + total;
        float left = box.min.x;
        if (col == 1) left = box.center().x - width * 0.5f;
        if (col == 2) left = box.max.x - width;
        UiBox ink{{left, top - inkHeight}, {left + width, top}};
        // Measured before clipping, so a text in a scroll area must still fit its own box.
        if (width > box.size().x + kSlack || inkHeight > box.size().y + kSlack) {
            char size[64];
            std::snprintf(size, sizeof size, "%.0fx%.0f", width, inkHeight);
            fit_.push_back({"text \"" + shown + "\" at " + path + " needs " + size + " px but its box is " +
                            describe(box)});
        }
        if (clipped) {
            ink = intersect(ink, clip);
            if (ink.max.x - ink.min.x <= kSlack || ink.max.y - ink.min.y <= kSlack) return;
        }
        items_.push_back({layer, order, &o, path, true, false, t.color, shown, ink});
    }

    Vec2 screen_;
    // The font and the table are borrowed and must outlive the checker; a null table leaves texts
    // untranslated.
    const FontAtlas& font_;
    const engine::StringTable* table_;
    std::vector<Layer> layers_;
    std::vector<Item> items_;
    std::vector<LayoutFault> fit_;
    int order_ = 0;
};

// The search stops at a screen-space canvas, so one nested inside it is walked as part of it and
// not added twice. Other objects, including canvases that are not screen-space, are searched
// through.
void collectCanvases(const engine::GameObject& o, const std::string& path,
                     std::vector<std::pair<const engine::Canvas*, std::string>>& out) {
    if (const auto* c = o.getComponent<engine::Canvas>(); c && c->isScreenSpace()) {
        out.emplace_back(c, path);
        return;
    }
    for (const auto& child : o.children()) collectCanvases(*child, path + "/" + child->name(), out);
}

}  // namespace

// Null roots are skipped. The stable sort keeps canvases of equal sort order as they were found.
std::vector<LayoutFault> checkLayout(const std::vector<engine::GameObject*>& roots, Vec2 screen, const FontAtlas& font,
                                     const engine::StringTable* table) {
    std::vector<std::pair<const engine::Canvas*, std::string>> canvases;
    for (const engine::GameObject* root : roots)
        if (root) collectCanvases(*root, root->name(), canvases);
    // Higher sort orders draw later, as the renderer draws them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.first->sortOrder < b.first->sortOrder; });
    Checker checker(screen, font, table);
    for (const auto& [canvas, path] : canvases) checker.addCanvas(*canvas->gameObject(), path);
    return checker.run();
}

}  // namespace frontend
