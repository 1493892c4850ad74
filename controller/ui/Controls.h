#pragma once
#include <QAbstractButton>
#include <QLabel>
#include <QSignalBlocker>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <type_traits>

// How the pages make their controls: each named by its dialog control id,
// so that code and tests find it by that id.
namespace kes_ui {

template <class W>
W* Make(QWidget* parent, int id, const char* text = nullptr) {
    W* widget;
    if constexpr (std::is_constructible_v<W, QString, QWidget*>)
        widget = text ? new W(QString::fromUtf8(text), parent) : new W(parent);
    else
        widget = new W(parent);
    if (id) widget->setObjectName(QString::number(id));
    return widget;
}

inline QLabel* Static(QWidget* parent, int id, const char* text) {
    auto* label = Make<QLabel>(parent, id, text);
    label->setWordWrap(true);
    return label;
}

// A change from code sends no signal, as the dialog controls send none.
inline void SetChecked(QAbstractButton* button, bool checked) {
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}

// A control whose operation uses the store connection: the sheet disables
// it while the normalizing-units worker holds that connection.
inline void MarkReachesStore(QWidget* control) { control->setProperty("kesReachesStore", true); }
inline bool ReachesStore(const QWidget* control) { return control->property("kesReachesStore").toBool(); }

}  // namespace kes_ui
