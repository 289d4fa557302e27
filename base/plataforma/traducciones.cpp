#include "base/plataforma/traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace plataforma {

bool traduccionesQt()
{
    // "qt_es" gathers the Spanish catalogues of every Qt module installed beside it.
    auto *catalogo = new QTranslator(QCoreApplication::instance());
    if (!catalogo->load(QLocale(QLocale::Spanish),
                        u"qt"_s,
                        u"_"_s,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalogo;
        return false;
    }
    return QCoreApplication::installTranslator(catalogo);
}

} // namespace plataforma
