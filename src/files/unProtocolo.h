#pragma once

#include "unNegocio.h"

#include <QList>
#include <QString>

// The aggregates below are filled with designated initializers; every member has an initializer so
// that the ones left out need no mention.

// An employer carried by a registered file (SFGTBG15_ENVIO_EMPRESA). Name, total, bar code and
// collection date are written only when given (non-blank, non-zero, a date after 30/12/1899).
struct TEnvioEmpresa {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial{};
    double Total = 0.0;
    QString CodigoBarras{};
    TDateTime DataRecolhimento = DataVazia;
};

// A bond carried by a registered file (SFGTBG16_ENVIO_EMPREGADO). Name, total, movement code and
// date are written only when given.
struct TEnvioTrabalhador {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime Admissao = DataVazia;
    QString NomeEmpregado{};
    double Total = 0.0;
    QString CodigoMovimentacao{};
    TDateTime DataMovimentacao = DataVazia;
};

// The register of files exchanged with the bank: one SFGTBG13_ARQUIVO row per file generated or
// received, under the 30-digit identifier written inside the file, with the employers and
// workers the file carries and the lines of processed-guide occurrences.
//
// An identifier that is not exactly 30 digits is refused with Mensagem "0451" before any
// statement is sent; it always enters SQL as quoted text, never as a number. Operations return
// false on a database error with Mensagem "0144", and "0348" when the file's row is missing.
class TProtocolo : public TNegocio
{
public:
    TProtocolo();

    QString Identificador;
    QString Protocolo;
    TDateTime DataEnvio = DataVazia;
    int TipoArquivo = 0;
    QString NomeArquivo;
    QString DescricaoTipo; // read only, except that Gravar looks the type up by it when TipoArquivo is 0
    QString Valido;        // "S", "N" or "" (never marked)
    QString Atendido;      // "S", "N" or ""
    TDateTime DataGeracao = DataVazia;

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    static bool IdentificadorValido(const QString &identificador);

    using TNegocio::Localizar;
    // Loads the file registered under the identifier; false when there is none.
    bool Localizar(const QString &identificador);
    // The newest file of a type (by generation time, then identifier); false with "0348" when
    // there is none.
    bool LocalizarUltimo(int tipoArquivo);
    // Every file of the given types ("" for all), ordered by type description and identifier;
    // the first one loaded. True unless the database failed.
    bool Listar(const QList<int> &tipos);
    // Inserts the row of Identificador; the type is looked up by DescricaoTipo when TipoArquivo is 0.
    bool Gravar();
    // Inserts the row of a file this program generated: the identifier, its type and path and,
    // when given, its protocol code, generated now (the server's time). The other fields start
    // empty.
    bool GravarGerado(const QString &identificador, int tipoArquivo, const QString &nomeArquivo,
                      const QString &protocolo = QString());
    bool Alterar();
    // Stores the bank's protocol code and sending date on the row of Identificador and on the
    // file's employer rows, all or nothing; false with "0348" when the file is not registered.
    bool GravarProtocolo(const QString &protocolo, TDateTime dataEnvio);
    // Deletes the row of Identificador; true when a row was deleted.
    bool Excluir();
    // Deletes every row of Identificador in every table that carries it (the registry row, its
    // employers, workers, occurrence lines, guides and validation results) in one transaction,
    // unless the caller already holds one. For a file whose saving failed after its rows were
    // committed.
    bool ExcluirTudo();
    // Loads Identificador, sets its valid flag and its generation date (the given one when after
    // 30/12/1899, else the server's time) and stores them.
    bool MarcarValido(bool valido, TDateTime data);
    // Sets only the valid flag of Identificador's row, in one statement: the outcome of the bank's
    // answer to a generated file, whose generation date stays as it is. False with "0348" when
    // the file is not registered.
    bool MarcarValidade(bool valido);

    bool GravarOcorrencia(const QString &identificador, int linha, const QString &texto);
    // The lines of a generated file, numbered from 1, in one prepared statement.
    bool GravarOcorrencias(const QString &identificador, const QStringList &linhas);
    // The employers of a file, or none (with Mensagem) on a failure.
    TResultadoPtr ListarEmpresasArquivo(const QString &identificador);
    // The workers of one employer inscription of a file, by PIS, or none on a failure.
    TResultadoPtr ListarTrabalhadoresArquivo(const QString &identificador, int tipoInscricao, qint64 inscricao);
    bool GravarEmpresa(const QString &identificador, const TEnvioEmpresa &empresa);
    // Changes the given optional columns of the employer's row; true when the row exists.
    bool AlterarEmpresa(const QString &identificador, const TEnvioEmpresa &empresa);
    bool GravarTrabalhador(const QString &identificador, const TEnvioTrabalhador &trabalhador);
    // The workers of a file in one prepared statement; a column not given is stored empty, as
    // GravarTrabalhador leaves it.
    bool GravarTrabalhadores(const QString &identificador, const QList<TEnvioTrabalhador> &trabalhadores);
    bool GravarProcessamento(const QString &identificador, TDateTime data);
    // Sets each employer's total of the file to the sum of its workers' totals (0 without
    // workers), in one statement. False for an invalid identifier; raises EBancoDados.
    bool AtualizarTotaisEmpresas(const QString &identificador);

private:
    // Checks the identifier, setting Mensagem when it is refused.
    bool Aceitar(const QString &identificador);
    // Runs the statement; false with Mensagem "0144" when the database refuses it, else the
    // number of rows it touched in *linhas.
    bool Executar(const QString &sql, int *linhas = nullptr);
    TResultadoPtr Consultar(const QString &sql);
    // Runs the statement on the row of Identificador (the condition appended); false with "0348"
    // when there is no such row.
    bool ExecutarNoArquivo(const QString &comando);
};
