#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <string>
#include <vector>

#include "browser/core/Dataset.h"
#include "browser/core/SupportTables.h"
#include "browser/ui/CategoryPanel.h"
#include "browser/ui/DataGrid.h"
#include "browser/ui/PageHost.h"

// The " Support Tables " page: a button per catalogue table in eight
// category panels, the chosen table in a read-only grid, and its search.
class TSupportPage : public QWidget {
    Q_OBJECT
public:
    TSupportPage(TPageHost& host, QWidget* parent);

    // The buttons of the catalogue, anew for each log-in.
    void BuildSupportPanels();
    // Opens the table whose comment may be edited, its panel expanded.
    void OpenEditableSupportTable();
    void CategoryPanelExpand(TCategoryPanel* panel);
    void sbSupportClick(QObject* sender);
    // An empty search opens the table unfiltered.
    void LoadSupportTable(const std::string& label, const mirvane::SupportSearch& filter = {});
    void btnSupportSearchClick();
    void imgSupRemoveFiltClick();
    TCategoryPanel* FindCategoryPanel(const std::string& name) const;
    void CloseQueries();

    std::string SupportTableLabel;
    mirvane::Dataset PgQ_Support;
    std::vector<TCategoryPanel*> CategoryPanels;
    QWidget* CategoryPanelGroup1;
    TDBGrid* dbg_Support;
    QLineEdit* edSupTableName;
    QLineEdit* edSupSchema;
    QLineEdit* edSupUsage;
    QPlainTextEdit* memSupSQL;
    QLabel* lblSupRows;
    QToolButton* imgSupRemoveFilt;
    QLineEdit* ledSupportSearch;
    QPushButton* btnSupportSearch;

private:
    TPageHost& host_;
};
