/*
 * Declares the page where the user chooses what later runs cover and whether finished ones are
 * looked up in directories or in the database. A selection reaches the controller through a pair
 * of arguments, the list box and its name field, which the methods below take together. Selections
 * can also be filled from a file, by key.
 */
#pragma once
#include <QWidget>
#include <string>

#include "controller/ui/MyToolTipCtrl.h"

// Forward declarations are enough because this header uses these classes through pointers and
// references alone; code that touches their members needs the full headers.
class CKestrunPropSht;
class CNameField;
class QCheckBox;
class QListWidget;
class QRadioButton;

// "Selections": eight lists mirroring the run controller's run-ID fields;
// every change of a list's selection goes at once into its field.
class CSelectionsPage : public QWidget {
    Q_OBJECT
public:
    explicit CSelectionsPage(CKestrunPropSht* sheet);

    void OnInitDialog();

    bool FillListFromNameField(QListWidget* list, CNameField& field, bool reset);
    bool UpdateNameFieldSelection(QListWidget* list, CNameField& field);
    static int FindEmptyEntry(QListWidget* list);
    bool LoadSelectionFile(const std::string& path);
    bool ApplySelectionKey(const std::string& path, const std::string& key, QListWidget* list, CNameField& field,
                           bool showErrors);
    // Where the selection file is read from at start.
    std::string SelectionFilePath() const;

    // Handlers.
    void OnSelChange(QListWidget* list);
    void OnSelectAll(QListWidget* list);
    void OnSelectNone(QListWidget* list);
    void OnSearchTarget(bool directoryStructure);

    CMyToolTipCtrl m_toolTip;
    QListWidget* m_bldgTypes;        // 1002
    QCheckBox* m_selAllBldgTypes;    // 1012
    QListWidget* m_climateZones;     // 1004
    QListWidget* m_techIDs;          // 1014
    QListWidget* m_cases;            // 1008
    QListWidget* m_hvac;             // 1005
    QListWidget* m_schedules;        // 1007
    QListWidget* m_tstats;           // 1006
    QListWidget* m_vintages;         // 1003
    QCheckBox* m_selAllZones;        // 1013
    QCheckBox* m_noHVAC;             // 1025
    QCheckBox* m_selAllTstats;       // 1019
    QCheckBox* m_noTstat;            // 1020
    QCheckBox* m_selAllScheds;       // 1021
    QCheckBox* m_noSched;            // 1022
    QCheckBox* m_selAllTechIDs;      // 1016
    QRadioButton* m_searchDirs;      // 1009
    QRadioButton* m_searchDatabase;  // 1010
    // Starts as null, while the widget pointers above have no initializer and must be assigned
    // before anything reads them.
    CKestrunPropSht* m_pcKestrunPropSht = nullptr;

private:
    CNameField* FieldOf(QListWidget* list);
    void SelectAll(QListWidget* list, bool selected);
    void SelectEntry(QListWidget* list, int index);

    CKestrunPropSht* m_pParentSheet;
};
