#include "base/plataforma/traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace plataforma {

bool traduccionesQt()
{
    // "qt_es" gathers the Spanish catalogues of every Qt module installed beside it.
    auto *catalogo = new QTranslator(QCoreApplication::instance());
    if (!catalogo->load(QLocale(QLocale::Spanish),
                        QStringLiteral("qt"),
                        QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalogo;
        return false;
    }
    return QCoreApplication::installTranslator(catalogo);
}

} // namespace plataforma
