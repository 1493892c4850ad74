#pragma once
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

// A captioned group of radio buttons with one item index, as the form's
// radio groups work: -1 selects none; itemClicked fires on a user's click.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, int columns = 1, QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const { return buttons_.at(static_cast<size_t>(index)); }
    // Replaces the items' captions (the number of items stays).
    void setItemCaptions(const QStringList& captions);

signals:
    void itemClicked(int index);

private:
    QButtonGroup group_;
    std::vector<QRadioButton*> buttons_;
};
