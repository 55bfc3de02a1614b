#pragma once

#include "unNegocio.h"

#include <QString>

// One finding of a check over an imported file or over the register, kept in
// SFGTBG18_INCONSISTENCIA_ARQUIVO until the next run of the same kind of check.
class TInconsistencia : public TNegocio
{
public:
    // Kinds of check (NU_ARQUIVO).
    static constexpr int ArquivoFolha = 1;       // payroll file import
    static constexpr int ArquivoSaldos = 2;      // balance load file
    static constexpr int ArquivoRescisorio = 3;  // guide file, closing, register validation
    static constexpr int ArquivoOcorrencias = 4; // identification-key occurrences
    static constexpr int ArquivoRetorno = 5;     // processed guides return

    // GravarInconsistencia results.
    static constexpr int Gravada = 1;
    static constexpr int MensagemInexistente = 396;
    static constexpr int FalhaGravacao = 0;
    // The message number of a finding stored without one (Null); 0 is no number, refused as 396.
    static constexpr int SemCodigo = -1;

    TInconsistencia() = default;

    QString Categoria;
    int TipoArquivo = 0;
    int NumeroMensagem = 0;
    QString Conteudo;
    int Linha = 0;
    QString TipoInscricaoEmpresa;
    QString Registro;
    QString PIS;
    QString InscricaoEmpresa;
    QString NomeEmpregado;
    QString DataAdmissao; // "ddmmyyyy" as given; "dd/mm/yyyy" when loaded from a listing
    qint64 Numero = 0;
    QString RazaoSocial;
    QString RazaoSocialResponsavel;
    QString InscricaoResponsavel;
    QString TipoInscricaoResponsavel;
    QString DescricaoMensagem; // from the listing
    QString Filtro;            // file type of the listings, "" for all

    void LiberarObjetos() override;
    void CarregarCampos() override;

    // Inserts the finding: 1 inserted, 396 unknown message number (nothing inserted), 0 when the
    // insert failed. SemCodigo stores the finding without a message number. Runs on the given database access object,
    // or on the record's own.
    int GravarInconsistencia(TDBUtils *banco = nullptr);
    // A finding of the register validation (file type 3). False only when something raised.
    bool RegistrarInconsistenciaCadastro(const QString &codigo, const QString &tipoInscricaoResponsavel,
                                         const QString &nomeEmpregado, const QString &admissao,
                                         const QString &categoria, const QString &pis, const QString &razaoSocial,
                                         const QString &inscricaoEmpresa, const QString &tipoInscricaoEmpresa,
                                         const QString &razaoSocialResponsavel, const QString &inscricaoResponsavel);
    // Deletes every finding of TipoArquivo; false on a database failure.
    bool ApagarInconsistencias();
    // Lists the findings of one file type ("" for all), loading the first; true with rows.
    bool ListarInconsistencias(const QString &tipo);
    bool ListarTipo1();
    bool ListarTipo2();
    bool ListarTipo3();
    bool ListarTipo4();
    bool ListarTipo5();

    // The content as stored: cut or blank-padded to 70 characters.
    static QString ConteudoFormatado(const QString &conteudo);
};
