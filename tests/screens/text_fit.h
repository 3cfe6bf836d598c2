// Watches the texts a screen draws and tells what a person would see wrong
// with them: a text cut by its box, one running off its picture, two texts
// on one another, a text running into a button or into a picture drawn on
// the same face (measured by the pixels the picture covers, so an icon's
// transparent margin is no fault). Each text is measured in
// its own font where it was drawn; a fill over a whole picture forgets what
// was drawn on it before, so only the last compose of a picture counts.
#pragma once

#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/check_box.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/forms/shape.h"
#include "platform/forms/widget_control.h"
#include "platform/gfx/drawn_text.h"

namespace screen_test {

class TextFit {
 public:
  TextFit() {
    old_ = SetDrawnTextWatch([this](const TDrawnText& d) {
      order_[d.target] = ++drawnCount_;
      std::vector<TRect>& pictures = pictures_[d.target];
      if (d.picture) {
        if (std::find(pictures.begin(), pictures.end(), d.cell) == pictures.end()) pictures.push_back(d.cell);
        return;
      }
      std::vector<TDrawnText>& drawn = drawn_[d.target];
      if (d.wipe) {
        drawn.clear();
        pictures.clear();
        return;
      }
      // The same text at the same place again is one text on the picture;
      // on a scrolling picture, wherever it has moved to.
      const bool scrolling = std::find(scrolls_.begin(), scrolls_.end(), d.target) != scrolls_.end();
      for (TDrawnText& seen : drawn)
        if (seen.text == d.text && (seen.cell == d.cell || scrolling)) {
          seen = d;
          return;
        }
      drawn.push_back(d);
    });
  }
  ~TextFit() { SetDrawnTextWatch(old_); }
  TextFit(const TextFit&) = delete;
  TextFit& operator=(const TextFit&) = delete;

  void Forget() {
    drawn_.clear();
    pictures_.clear();
    order_.clear();
  }
  // A picture whose texts scroll through it, such as a news ticker: a text
  // entering at one end or leaving at the other is its rule, not a fault.
  void Scrolls(const QImage* picture) { scrolls_.push_back(picture); }
  // The picture of that size drawn on last (a picture drawn on may be gone:
  // it is only compared, never read).
  const QImage* PictureOfSize(int width, int height) const {
    const QImage* found = nullptr;
    long last = -1;
    for (const auto& [picture, texts] : drawn_)
      for (const TDrawnText& t : texts)
        if (t.targetWidth == width && t.targetHeight == height && order_.at(picture) > last) {
          found = picture;
          last = order_.at(picture);
        }
    return found;
  }
  // The texts drawn on a picture since the last Forget.
  std::vector<TDrawnText> Texts(const QImage* picture) const {
    const auto it = drawn_.find(picture);
    return it == drawn_.end() ? std::vector<TDrawnText>{} : it->second;
  }
  int Count(const QImage* picture) const {
    const auto it = drawn_.find(picture);
    return it == drawn_.end() ? 0 : static_cast<int>(it->second.size());
  }

  // What is wrong with the texts drawn on the form's face (its back buffer)
  // and on every other picture drawn since the last Forget, and with the
  // captions of its check boxes.
  std::vector<std::string> Problems(const TForm& form, const QImage* face) const {
    std::vector<std::string> out;
    for (const auto& [picture, texts] : drawn_) {
      const bool onFace = picture == face;
      for (size_t i = 0; i < texts.size(); ++i) {
        const TDrawnText& t = texts[i];
        const TRect& c = t.cell;
        if (t.clipped && (c.Left < t.clip.Left || c.Right > t.clip.Right))
          out.push_back("cut: \"" + t.text + "\" is " + std::to_string(c.Width()) + " wide in a box of " +
                        std::to_string(t.clip.Width()) + at(c));
        else if ((c.Left < 0 || c.Right > t.targetWidth) &&
                 std::find(scrolls_.begin(), scrolls_.end(), picture) == scrolls_.end())
          out.push_back("off its picture: \"" + t.text + "\"" + at(c) + " on " + std::to_string(t.targetWidth));
        for (size_t j = i + 1; j < texts.size(); ++j)
          if (overlap(t, texts[j]) && !t.text.empty() && t.text.find_first_not_of(' ') != std::string::npos &&
              texts[j].text.find_first_not_of(' ') != std::string::npos)
            out.push_back("on one another: \"" + t.text + "\"" + at(c) + " and \"" + texts[j].text + "\"" +
                          at(texts[j].cell));
        // A text wholly on a picture is written on it (a caption on its
        // face, a label over the map); one that runs over its edge is not.
        if (const auto pictures = pictures_.find(picture); pictures != pictures_.end())
          for (const TRect& p : pictures->second)
            if (area(inset(c), p) > 0 && !contains(p, inset(c)))
              out.push_back("into a picture: \"" + t.text + "\"" + at(c) + " runs into the picture" + at(p));
        if (!onFace) continue;
        // A text that starts inside a frame ends inside it, or inside a
        // larger frame around both (a bar's fill under its figures).
        const std::vector<TRect> frames = framesOf(form);
        const TRect l = inset(c);
        for (const TRect& f : frames)
          if (l.Left > f.Left && l.Left < f.Right && l.Top > f.Top && l.Top < f.Bottom &&
              (l.Right > f.Right || l.Bottom > f.Bottom) &&
              std::none_of(frames.begin(), frames.end(),
                           [&](const TRect& g) { return contains(g, f) && contains(g, l) && !(g == f); }))
            out.push_back("out of its frame: \"" + t.text + "\"" + at(c) + " leaves the frame" + at(f));
        // A window control (an edit box) stands over the face and hides
        // what is drawn under it.
        for (int k = 0; k < form.ComponentCount(); ++k)
          if (const auto* box = dynamic_cast<const TWidgetControl*>(form.Components(k));
              box && box->Visible && box->Width > 0 && box->Height > 0 &&
              area(inset(c), Bounds(box->Left, box->Top, box->Width, box->Height)) > 0)
            out.push_back("under a box: \"" + t.text + "\"" + at(c) + " lies under the box" +
                          at(Bounds(box->Left, box->Top, box->Width, box->Height)));
        for (int k = 0; k < form.ComponentCount(); ++k) {
          const auto* control = dynamic_cast<const TControl*>(form.Components(k));
          if (!control || control->Cursor != 2 || control->ShowHint || control->Width <= 0 || control->Height <= 0)
            continue;
          const TRect b = Bounds(control->Left, control->Top, control->Width, control->Height);
          const bool within = c.Left >= b.Left && c.Right <= b.Right && c.Top >= b.Top - 2 && c.Bottom <= b.Bottom + 2;
          if (!within && area(inset(c), b) > 0)
            out.push_back("into a button: \"" + t.text + "\"" + at(c) + " runs into the button" + at(b) +
                          (control->Hint.empty() ? "" : " (" + control->Hint + ")"));
        }
      }
    }
    for (int k = 0; k < form.ComponentCount(); ++k)
      if (const auto* box = dynamic_cast<const TCheckBox*>(form.Components(k)); box && box->Visible) {
        const int needs = box->Box()->sizeHint().width();
        if (needs > box->Width)
          out.push_back("cut: the check box \"" + box->Caption() + "\" needs " + std::to_string(needs) +
                        " and has " + std::to_string(box->Width));
      }
    // A tabbed line of a list keeps each column at its own stop: a field
    // running past the next stop pushes the rest of the line on by a stop.
    // A date or a figure the layout leaves no room for pushes every line
    // alike, so the columns still line up; a name pushes its own line.
    for (int k = 0; k < form.ComponentCount(); ++k) {
      const auto* box = dynamic_cast<const TListBox*>(form.Components(k));
      if (!box || !box->Visible) continue;
      const std::vector<int> stops = box->TabStopPixels();
      const QFontMetrics metrics(box->Font->toQFont());
      for (int i = 0; !stops.empty() && i < box->Items->Count(); ++i) {
        const QStringList fields = QString::fromStdString(box->Items->Get(i)).split('\t');
        int x = 0;
        for (int f = 0; f < fields.size(); ++f) {
          if (f > 0) {
            const auto next = std::find_if(stops.begin(), stops.end(), [x](int stop) { return stop > x; });
            const bool named = fields[f - 1].contains(QRegularExpression("[A-Za-z]"));
            if (named && static_cast<size_t>(f) <= stops.size() && (next == stops.end() || *next != stops[f - 1]))
              out.push_back("pushed: \"" + fields[f].toStdString() + "\" of the line \"" + box->Items->Get(i) +
                            "\" leaves its stop, pushed by \"" + fields[f - 1].toStdString() + "\"");
            x = next != stops.end() ? *next : x + metrics.horizontalAdvance(' ');
          }
          x += metrics.horizontalAdvance(fields[f]);
        }
      }
    }
    // An outlined text is drawn several times a pixel apart: one line each.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
                return a.substr(0, a.find(" at ")) == b.substr(0, b.find(" at ")) &&
                       a.substr(a.rfind('"')) == b.substr(b.rfind('"'));
              }),
              out.end());
    return out;
  }

 private:
  static std::string at(const TRect& r) {
    return " at " + std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
           std::to_string(r.Height());
  }
  static std::vector<TRect> framesOf(const TForm& form) {
    std::vector<TRect> out;
    for (int k = 0; k < form.ComponentCount(); ++k)
      if (const auto* shape = dynamic_cast<const TShape*>(form.Components(k));
          shape && !shape->ShowHint && shape->Width > 0 && shape->Height > 0)
        out.push_back(Bounds(shape->Left, shape->Top, shape->Width, shape->Height));
    return out;
  }
  static bool contains(const TRect& outer, const TRect& inner) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
  }
  // A text cell holds the line's spacing above and below the letters.
  static TRect inset(const TRect& r) { return {r.Left + 1, r.Top + 2, r.Right - 1, r.Bottom - 2}; }
  static int area(const TRect& a, const TRect& b) {
    const int w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const int h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return w > 0 && h > 0 ? w * h : 0;
  }
  static bool overlap(const TDrawnText& a, const TDrawnText& b) {
    // An outlined or shadowed text is drawn a pixel or two around itself.
    if (a.text == b.text && std::abs(a.cell.Left - b.cell.Left) <= 2 && std::abs(a.cell.Top - b.cell.Top) <= 2)
      return false;
    return area(inset(a.cell), inset(b.cell)) > 0;
  }

  std::map<const QImage*, std::vector<TDrawnText>> drawn_;
  std::map<const QImage*, std::vector<TRect>> pictures_;
  std::map<const QImage*, long> order_;
  long drawnCount_ = 0;
  std::vector<const QImage*> scrolls_;
  TDrawnTextWatch old_;
};

}  // namespace screen_test
