/*
 * Keeps a set of sheets and a QTabBar in step. A sheet's setPageControl leaves its old control
 * through removePage and joins the new one through addPage, so pages_ and the bar's tabs share one
 * order and one index. show records the active index, lays the bar across the top with the sheets
 * beneath it, and makes only the active sheet visible. Each side clears the link when it dies: a
 * sheet removes itself, and the control nulls every sheet's pointer back to it.
 */
#include "platform/forms/page_control.h"

#include <QTabBar>
#include <algorithm>

TTabSheet::TTabSheet(TComponent* owner) : TWidgetControl(owner, nullptr) { Color = clBtnFace; }

TTabSheet::~TTabSheet() {
  if (pageControl_) pageControl_->removePage(this);
}

void TTabSheet::setPageControl(TPageControl* control) {
  if (control == pageControl_) return;
  if (pageControl_) pageControl_->removePage(this);
  pageControl_ = control;
  Parent = control;
  if (control) control->addPage(this);
}

void TTabSheet::captionChanged() {
  if (pageControl_) pageControl_->bar_->setTabText(PageIndex(), QString::fromStdString(Caption));
}

int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

TPageControl::TPageControl(TComponent* owner) : TWidgetControl(owner, nullptr), bar_(new QTabBar(Handle())) {
  SetBounds(0, 0, 289, 193);
  Color = clBtnFace;
  bar_->setDrawBase(true);
  bar_->setExpanding(false);
  // Reached when the tab changes; the methods below hold an Updating guard around their own tab
  // changes, and the handler does nothing while updating_ is set, leaving OnChange to the user's
  // picks.
  QObject::connect(bar_, &QTabBar::currentChanged, [this](int index) {
    if (updating_) return;
    show(index);
    if (OnChange) OnChange(this);
  });
}

TPageControl::~TPageControl() {
  for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
}

void TPageControl::addPage(TTabSheet* page) {
  Updating guard(this);
  pages_.push_back(page);
  bar_->addTab(QString::fromUtf8(std::string(page->Caption).c_str()));
  // The first page to join becomes active; later pages leave the active index where it is.
  if (active_ < 0) active_ = 0;
  show(active_);
  bar_->setCurrentIndex(active_);
}

void TPageControl::removePage(TTabSheet* page) {
  const auto found = std::find(pages_.begin(), pages_.end(), page);
  if (found == pages_.end()) return;
  Updating guard(this);
  const int index = static_cast<int>(found - pages_.begin());
  pages_.erase(found);
  if (Handle()) bar_->removeTab(index);
  // Pulls the active index back into range: with three pages and index 2 active, removing one
  // leaves index 1; removing the only page leaves -1 and no sheet shown.
  if (active_ >= PageCount()) active_ = PageCount() - 1;
  show(active_);
}

void TPageControl::layoutPages() {
  if (!Handle()) return;
  const int tabs = bar_->sizeHint().height();
  bar_->setGeometry(0, 0, Width, tabs);
  // A control shorter than the tab bar gives its sheets height 0 rather than a negative one.
  for (TTabSheet* page : pages_) page->SetBounds(0, tabs, Width, std::max(0, Height - tabs));
}

void TPageControl::show(int index) {
  active_ = index;
  layoutPages();
  for (int i = 0; i < PageCount(); ++i) pages_[static_cast<size_t>(i)]->Visible = i == index;
}

void TPageControl::setWidth(int width) {
  TWidgetControl::setWidth(width);
  layoutPages();
}

void TPageControl::setHeight(int height) {
  TWidgetControl::setHeight(height);
  layoutPages();
}

TTabSheet* TPageControl::getActivePage() const { return active_ >= 0 ? pages_[static_cast<size_t>(active_)] : nullptr; }

void TPageControl::setActivePage(TTabSheet* page) {
  const auto found = std::find(pages_.begin(), pages_.end(), page);
  if (found != pages_.end()) setActivePageIndex(static_cast<int>(found - pages_.begin()));
}

void TPageControl::setActivePageIndex(int index) {
  if (index < 0 || index >= PageCount()) return;
  Updating guard(this);
  bar_->setCurrentIndex(index);
  show(index);
}
