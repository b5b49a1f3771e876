#pragma once

#include "ui/TouchDialog.h"

#include <memory>
#include <optional>

class TouchLabel;

namespace Ui {
class frm_MSG_GongJung_JunPyo;
}

// The copies dialog of the move ticket: "공정이동표를 출력하시겠습니까?" with the number of
// copies in lblCnt (1 at first; touched, it takes a number from the keypad). "출력"
// (Command14) answers AA = "GO" and JunPyo_Count = the copies, "취소" (Command1) AA =
// "Cancel". Opened at half the width and height of the result screen, above every window.
class frm_MSG_GongJung_JunPyo : public TouchDialog {
    Q_OBJECT
public:
    static inline QString AA;
    static inline int JunPyo_Count = 0;

    explicit frm_MSG_GongJung_JunPyo(QWidget* parent = nullptr);
    ~frm_MSG_GongJung_JunPyo() override;
    void reject() override;  // Escape answers like "취소"

    // Asks; the number of copies to print, nullopt when the worker cancelled.
    static std::optional<int> ask(QWidget* parent = nullptr);

    // The count as shown.
    int count() const { return m_count; }

public slots:
    void lblCnt_Click();

private:
    void setCount(int count);

    std::unique_ptr<Ui::frm_MSG_GongJung_JunPyo> m_ui;
    TouchLabel* m_lblCnt = nullptr;
    int m_count = 1;
};
