// Pages with tabs. A TTabSheet joins a TPageControl by setting its
// PageControl; the control shows the tabs in joining order and only the
// active sheet, filling the area below the tabs. Controls sit on a sheet at
// positions inside it.
//
// Change event: OnChange fires when the user picks another tab, not when
// code sets ActivePage or ActivePageIndex.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/widget_control.h"

class QTabBar;
class TPageControl;

class TTabSheet : public TWidgetControl {
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  TPageControl* getPageControl() const { return pageControl_; }
  void setPageControl(TPageControl* control);

  TProperty<TPageControl*, TTabSheet, &TTabSheet::getPageControl, &TTabSheet::setPageControl> PageControl{this};
  // The caption is the tab's text.
  void captionChanged() override;
  int PageIndex() const;

 private:
  friend class TPageControl;
  TPageControl* pageControl_ = nullptr;
};

class TPageControl : public TWidgetControl {
 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  void setWidth(int width) override;
  void setHeight(int height) override;
  TTabSheet* getActivePage() const;
  void setActivePage(TTabSheet* page);
  int getActivePageIndex() const { return active_; }
  void setActivePageIndex(int index);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int index) const { return pages_.at(static_cast<size_t>(index)); }
  TProperty<TTabSheet*, TPageControl, &TPageControl::getActivePage, &TPageControl::setActivePage> ActivePage{this};
  TProperty<int, TPageControl, &TPageControl::getActivePageIndex, &TPageControl::setActivePageIndex>
      ActivePageIndex{this};
  TNotifyEvent OnChange;

  QTabBar* TabBar() const { return bar_; }

 private:
  friend class TTabSheet;
  void addPage(TTabSheet* page);
  void removePage(TTabSheet* page);
  void layoutPages();
  void show(int index);

  std::vector<TTabSheet*> pages_;
  QTabBar* bar_;
  int active_ = -1;
};
