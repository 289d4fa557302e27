/*
 * Builds the article-rules module with all its queries on one connection, and answers the plain
 * description look-up. Both constructors run the connection one; only the Tfdm one also sets
 * m_fdm, which fdm() hands to the rules that need settings or notices. desc_articulo never calls
 * fdm(), so it works on a bare connection.
 */
#include "articulos/reglas/dmart.h"

#include "articulos/reglas/dmart_interno.h"
#include "base/bd/firebird.h"
#include "base/nucleo/dm.h"

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace articulos::interno;

// The delegated constructor runs first, so m_fdm is still null while the queries are built. Only
// the address of fdm is kept, so fdm must outlive this object.
TfdmArt::TfdmArt(Tfdm &fdm, QObject *padre)
    : TfdmArt(fdm.Tramvel, padre)
{
    m_fdm = &fdm;
}

// m_compania2 must stay declared before Compania2: members are initialised in declaration order,
// and the reference binds to the object the pointer already owns.
TfdmArt::TfdmArt(bd::Conexion &tramvel, QObject *padre)
    : QObject(padre)
    , m_compania2(std::make_unique<bd::Conexion>())
    , Compania2(*m_compania2)
    , m_articulo(&tramvel, this)
    , m_valarticulo(&tramvel, this)
    , m_decart(&tramvel, this)
    , m_alerta(&tramvel, this)
    , m_ref(&tramvel, this)
    , m_stand(&tramvel, this)
    , m_bodlote(&tramvel, this)
    , m_movarti(&tramvel, this)
    , m_valbodgrp(&tramvel, this)
    , m_ultcosto(&tramvel, this)
    , m_costoprom(&tramvel, this)
    , m_prov(&tramvel, this)
    , m_precioart(&tramvel, this)
    , m_listapre(&tramvel, this)
    , m_listahoy(&tramvel, this)
    , m_ultimoc(&tramvel, this)
    , m_valexistencia(&tramvel, this)
    , m_minimo(&tramvel, this)
    , m_maximo(&tramvel, this)
    , m_pesoart(&tramvel, this)
    , m_articuloUnidad(&tramvel, this)
    , m_factor(&tramvel, this)
    , m_lotes(&tramvel, this)
    , m_seleclote(&tramvel, this)
    , m_maxlote(&tramvel, this)
    , m_saldolote(&tramvel, this)
    , m_vencelote(&tramvel, this)
{
    setObjectName(u"fdmArt"_s);
    // The name goes to the CBorrar inside each query, not to the query itself. Only the first
    // entry spells out std::pair, since the element type is deduced from it. A query added to the
    // class needs its own entry here to get a name.
    for (const auto &[consulta, nombre] : {std::pair{&m_articulo, "CArticulo"},
                                           {&m_valarticulo, "CValarticulo"},
                                           {&m_decart, "CDecArt"},
                                           {&m_alerta, "CAlerta"},
                                           {&m_ref, "CRef"},
                                           {&m_stand, "CStand"},
                                           {&m_bodlote, "QBodlote"},
                                           {&m_movarti, "CMovarti"},
                                           {&m_valbodgrp, "CValbodgrp"},
                                           {&m_ultcosto, "CUltcosto"},
                                           {&m_costoprom, "CCostoprom"},
                                           {&m_prov, "CProv"},
                                           {&m_precioart, "CPrecioart"},
                                           {&m_listapre, "CListapre"},
                                           {&m_listahoy, "CListahoy"},
                                           {&m_ultimoc, "CUltimoc"},
                                           {&m_valexistencia, "CValexistencia"},
                                           {&m_minimo, "CMinimo"},
                                           {&m_maximo, "CMaximo"},
                                           {&m_pesoart, "CPesoart"},
                                           {&m_articuloUnidad, "CArticuloUnidad"},
                                           {&m_factor, "CFactor"},
                                           {&m_lotes, "CLotes"},
                                           {&m_seleclote, "CSeleclote"},
                                           {&m_maxlote, "CMaxlote"},
                                           {&m_saldolote, "CSaldolote"},
                                           {&m_vencelote, "CVencelote"}})
        consulta->CBorrar.setObjectName(QString::fromLatin1(nombre));
}

// Defined here because unique_ptr needs the complete bd::Conexion to delete it, and the header
// just forward-declares that type.
TfdmArt::~TfdmArt() = default;

// Throws when the module was built on a bare connection. Some rules get here only on certain
// paths: maximo_articulo, for one, asks for it only when there is an excess to report.
Tfdm &TfdmArt::fdm() const
{
    if (!m_fdm)
        throw std::logic_error("TfdmArt sin el módulo principal: solo desc_articulo");
    return *m_fdm;
}

void TfdmArt::desc_articulo(const QString &codigo, QString &descripcion)
{
    // Cleared first so that every early return leaves an empty text rather than the previous
    // article's. The two arguments must not be the same string, or the code would be emptied too.
    descripcion.clear();
    // A code longer than the column cannot be an article (and the server would refuse the
    // bound value as truncated).
    if (codigo.isEmpty() || !cabe(codigo, kLargoCodigo))
        return;
    // Compared as stored: no trimming, no change of case, no barcode look-up.
    descripcion = m_articulo.valor(u"select arti_des from articulo where arti_cod = ?"_s, {codigo})
                      .toString();
}
