#pragma once

#include "seguimiento/reglas/existenciaspunto.h"
#include "seguimiento/ventanas/ventanaconsulta.h"

#include <QDate>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

/// The units of one article at a control point at the end of a cut-off day. The article and
/// the point are the ones handed over in the core module (`articulo_seleccionado`,
/// `bodega_seleccionada`) when the window is made, and the cut-off is the stock window's;
/// the list is read when the window first shows. What is handed over later (another row
/// chosen elsewhere) does not change an open detail: F2 reads it again for the point shown.
class Tfconsinvendet : public VentanaConsulta
{
    Q_OBJECT
public:
    Tfconsinvendet(Tfdm &dm,
                   int hermanas = 0,
                   const QDate &fechaCorte = QDate::currentDate(),
                   QWidget *padre = nullptr);
    ~Tfconsinvendet() override;

    QDateEdit *corte;
    QComboBox *LBod;
    QCheckBox *ckfiltro;
    QPushButton *SBCalcula, *SBSalir;
    Rejilla *grilla;

protected:
    void activada() override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void calcular();
    seguimiento::ExistenciasPunto *m_datos;
    datos::ModeloConjunto *m_modelo = nullptr;
    QString m_articulo; ///< handed over when the window was made
    std::optional<int> m_punto;
    bool m_leida = false;
};
