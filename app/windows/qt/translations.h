#pragma once

#include <QCoreApplication>

namespace quorrin {

// Qt's own texts (a message box's button, a file dialog) in Chinese, from
// the Qt translations the system has; answers whether they were found. Call
// once the application exists.
bool installQtTranslations(QCoreApplication& app);

}  // namespace quorrin
