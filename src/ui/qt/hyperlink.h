#pragma once

// A hyperlink label: its caption underlined in the link colour, a hand
// cursor, and a click when the left button is released over it. Where it
// leads is the logic's business (its tag holds the address).

#include <QLabel>
#include <functional>

namespace paiban::ui::qt {

class Hyperlink final : public QLabel {
 public:
  explicit Hyperlink(QWidget* parent);
  void SetOnClick(std::function<void()> on_click) { on_click_ = std::move(on_click); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> on_click_;
  bool pressed_ = false;
};

}  // namespace paiban::ui::qt
