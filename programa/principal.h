#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class PanelDegradado;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QAction;
class QMenu;
class QPrinter;

/// The MDI frame of the program: company, user and branch on top, the command buttons on
/// the left, the status bar and revision at the bottom. Every working window opens inside
/// it, through one table of commands with their access checks. Its first activation signs
/// in and sets up the session.
class Tfprincipal : public QMainWindow
{
    Q_OBJECT
public:
    /// Makes a new working window for a command (an MDI child owned by the main window).
    using Fabrica = std::function<QWidget *(Tfprincipal &)>;

    /// `parametros`: the command line without the program (location, user, password,
    /// company).
    explicit Tfprincipal(const QStringList &parametros, QWidget *padre = nullptr);
    ~Tfprincipal() override;

    /// Registers the window a command opens; commands without one do nothing after their
    /// check. Windows of later subsystems register here from the program entry.
    static void registrarVentana(const QString &comando, Fabrica fabrica);
    /// Runs a command of the command table ("entradas", "salidas", "bodegas", ...).
    void ejecutar(const QString &comando);

    /// The set-up of the first activation: sign-in, connections, configuration, session.
    /// Runs again at each activation until it completes.
    void FormActivate();
    bool configurado() const { return m_configurado; }
    /// The message check of the first activation and of the poll timer (messaging).
    std::function<void()> revisarMensajes;
    /// How the program ends when the login is cancelled, the user is unknown or the start
    /// cannot open a session.
    std::function<void()> terminar;

    QMdiArea *mdi() const { return m_mdi; }
    /// The program's printer, set up with "Configurar impresora..." and printed on by the
    /// grids of every window the main window opens.
    QPrinter *impresora() const { return m_impresora.get(); }
    QAction *accion(const QString &nombre) const { return m_acciones.value(nombre); }
    QPushButton *boton(const QString &nombre) const { return m_botones.value(nombre); }
    /// The vendor's web page of the installation (setting "PaginaWeb").
    static QString paginaWeb();

    // Controls the set-up fills.
    PanelDegradado *AdvPanel1, *AdvPanel2, *AdvPanel3;
    QLineEdit *ECompania, *EUsuario, *EAgen;
    QLabel *Label3, *Label6, *LabRevision, *Image2, *Image6, *Estado;

signals:
    /// The set-up finished and the session is complete.
    void listo();

protected:
    void changeEvent(QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Comando
    {
        std::optional<int> opcion; ///< access option of module INVENTARIO
        bool soloSinPunto = false; ///< only for users without an assigned control point
    };
    void construirMenus();
    void construirPaneles();
    QPushButton *botonGrande(const QString &nombre,
                             const QString &texto,
                             const QString &comando,
                             QWidget *padre);
    void accionesDeVentana();
    void listarVentanas();
    void ordenar(Qt::Orientation orientacion);
    void portapapeles(const QString &operacion);
    void pasosDeInicio();
    bool modoLineaDeComandos() const;
    void terminarPrograma();
    void aplicarColores();

    QStringList m_parametros;
    QMdiArea *m_mdi;
    QHash<QString, Comando> m_comandos;
    QHash<QString, QAction *> m_acciones;
    QHash<QString, QPushButton *> m_botones;
    QHash<int, QPushButton *> m_aceleradores; // Alt+letter -> large button
    QList<QAction *> m_ventana;               // window-menu actions that need children
    QMenu *m_menuVentana = nullptr;
    QList<QAction *> m_listaVentanas; // one per open child, rebuilt as the menu opens
    std::unique_ptr<QPrinter> m_impresora;
    bool m_configurado = false;
    bool m_configurando = false;
    bool m_terminando = false; // the set-up ended the program: no activation runs it again
};

extern Tfprincipal *fprincipal;
