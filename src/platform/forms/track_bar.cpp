/*
 * Wraps a QSlider for TTrackBar, whose range and position live in the slider and whose OnChange
 * follows valueChanged. TUpDown gets a pair of auto-repeating tool buttons; it keeps its own
 * position and writes it as text into the associated edit. A step reads the edit's number back
 * first, so text typed into the edit is where the next step starts.
 */
#include "platform/forms/track_bar.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "platform/forms/edit.h"

TTrackBar::TTrackBar(TComponent* owner)
    : TWidgetControl(owner, new QSlider(Qt::Horizontal)), slider_(static_cast<QSlider*>(Handle())) {
  SetBounds(0, 0, 150, 45);
  Color = clBtnFace;
  slider_->setRange(0, 10);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(1);
  slider_->setPageStep(2);
  QObject::connect(slider_, &QSlider::valueChanged, [this] {
    if (OnChange) OnChange(this);
  });
}

int TTrackBar::getMin() const { return slider_->minimum(); }
void TTrackBar::setMin(int min) { slider_->setMinimum(min); }
int TTrackBar::getMax() const { return slider_->maximum(); }
void TTrackBar::setMax(int max) { slider_->setMaximum(max); }
int TTrackBar::getPosition() const { return slider_->value(); }

void TTrackBar::setPosition(int position) {
  Updating guard(this);
  slider_->setValue(position);
}

void TTrackBar::setOrientation(TTrackBarOrientation orientation) {
  orientation_ = orientation;
  slider_->setOrientation(orientation == trHorizontal ? Qt::Horizontal : Qt::Vertical);
}

namespace {
// The two step buttons, up above down.
class TUpDownWidget : public QWidget {
 public:
  TUpDownWidget() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up = new QToolButton(this);
    down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      // Holding a button repeats clicks; NoFocus leaves the keyboard focus in the edit being
      // stepped.
      b->setAutoRepeat(true);
      b->setFocusPolicy(Qt::NoFocus);
      layout->addWidget(b);
    }
  }
  QToolButton* up;
  QToolButton* down;
};
}  // namespace

TUpDown::TUpDown(TComponent* owner) : TWidgetControl(owner, new TUpDownWidget) {
  SetBounds(0, 0, 17, 21);
  TabStop = false;
  auto* w = static_cast<TUpDownWidget*>(Handle());
  QObject::connect(w->up, &QToolButton::clicked, [this] { Click(btNext); });
  QObject::connect(w->down, &QToolButton::clicked, [this] { Click(btPrev); });
}

void TUpDown::setAssociate(TEdit* edit) {
  associate_ = edit;
  if (!edit) return;
  // Joins the edit's parent and takes the edit's height.
  if (edit->Parent() && Parent() != edit->Parent()) Parent = edit->Parent();
  SetBounds(edit->Left + edit->Width, edit->Top, Width, edit->Height);
}

void TUpDown::setPosition(int position) {
  // Clamps between the smaller and the larger of Min and Max, so Min 10 with Max 0 still keeps
  // 0..10.
  position_ = std::clamp(position, std::min(Min, Max), std::max(Min, Max));
  if (associate_) associate_->Text = std::to_string(position_);
}

void TUpDown::Click(TUDBtnType button) {
  int current = position_;
  if (associate_) {
    const std::string text = associate_->Text;
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    // Only text that parses wholly as a number counts; "12a" or empty text leaves position_ as the
    // start.
    if (ec == std::errc() && ptr == end && !text.empty()) current = parsed;
  }
  // Summed in long long so a value near INT_MAX plus Increment cannot overflow before clamping;
  // text "7" with Min 1, Max 5 gives 8, clamped to 5.
  const long long next = static_cast<long long>(current) + (button == btNext ? Increment : -Increment);
  Position = static_cast<int>(std::clamp<long long>(next, std::min(Min, Max), std::max(Min, Max)));
}
