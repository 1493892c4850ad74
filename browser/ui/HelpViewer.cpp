/*
 * Turns link opening off and answers each resource request with an empty QVariant.
 */
#include "browser/ui/HelpViewer.h"

HelpViewer::HelpViewer(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant HelpViewer::loadResource(int, const QUrl&) { return {}; }
