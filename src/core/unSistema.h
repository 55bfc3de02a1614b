#pragma once

#include <QString>
#include <QStringList>

class TDBUtils;

inline const char *const TituloSistema = "TORV Eletrônica";

// The first windows of a start: the entry window of a new install and the main window.
class TJanelasIniciais
{
public:
    virtual ~TJanelasIniciais() = default;
    // Both are modal: they return when the window closes.
    virtual void MostrarEntrada() = 0;
    virtual void MostrarPrincipal() = 0;
    // Called once the database is open (the engine has set up its own process state by then).
    virtual void BaseAberta() {}
};

namespace Sistema
{

// Fixes the process-wide formats: decimal ",", thousands ".", dates "dd/mm/yyyy".
void DefinirFormatos();

// The database the program attaches to: $TORV_BANCO when set (a server, "host:/path/TORV.FDB"),
// else BD/TORV.FDB in the program folder.
QString CaminhoBanco();

// Creates the database access object, reads TORC.ini and connects. On failure the error
// handler (or the missing-file message) has already spoken, and false is returned.
bool AbrirBaseDados();

// A bond stored with a Null movement state (older databases) is put in state 0, which is what
// the readers look for; the mend is noted in LogErro.log.
void RepararEstadosMovimento(TDBUtils &banco);

// Disconnects and destroys the database access object.
void FecharBaseDados();

// Whether the register holds at least one employer.
bool ExisteEmpresa();

// Asks the start sequence to show no further window (the session is ending).
void SolicitarEncerramento();
bool EncerramentoSolicitado();

// The whole start: formats, database, working folders, then the entry window when the register
// holds no employer and the main window when it holds at least one.
void IniciarSistema(TJanelasIniciais &janelas);

} // namespace Sistema
