#pragma once

#include "unConsultaGuias.h"
#include "unDatas.h"

#include <QList>
#include <QString>

// One file the program generated for the bank, as the generated-files window lists it.
struct TArquivoGerado {
    QString Identificador{};
    QString Protocolo{};
    int TipoArquivo = 0;
    QString DescricaoTipo{};
    QString NomeArquivo{};
    TDateTime DataGeracao = DataVazia;
    QString Valido{};   // "S", "N" or ""
    QString Atendido{}; // "S", "N" or ""

    // "Atendido" or "Rejeitado" once the bank answered; empty before, and for the identifier "1".
    QString Situacao() const;
};

// An employer carried by a file.
struct TEmpresaArquivo {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial{};
    double Total = 0.0;
    QString CodigoBarras{};
    TDateTime DataRecolhimento = DataVazia;
    TDateTime DataProcessamento = DataVazia;
};

// A worker carried by a file under one employer.
struct TTrabalhadorArquivo {
    qint64 PIS = 0;
    TDateTime Admissao = DataVazia;
    QString Nome{};
    double Total = 0.0;
};

// A file found by a search for an employer or a worker it carries.
struct TArquivoEncontrado {
    QString Identificador{};
    QString DescricaoTipo{};
    QString Protocolo{};
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0; // 0 for an employer search
};

// An employer of a file with the workers it carried under it.
struct TEmpresaComTrabalhadores {
    TEmpresaArquivo Empresa{};
    QList<TTrabalhadorArquivo> Trabalhadores{};
};

// The order of a file's printed list, as the window's grids are sorted.
struct TOrdemArquivo {
    enum TEmpresa { Inscricao, RazaoSocial, Total, CodigoBarras };
    enum TTrabalhador { PIS, Nome, Admissao, Valor };
    TEmpresa Empresa = Inscricao;
    bool EmpresaDecrescente = false;
    TTrabalhador Trabalhador = PIS;
    bool TrabalhadorDecrescente = false;

    // "EMP.NU_TIPO_INSCRICAO_ENVIO Asc ,EMP.NU_INSCRICAO_ENVIO Asc ,TRAB.NU_PIS_ENVIO Asc "; the
    // workers' part only when asked.
    QString Sql(bool comTrabalhadores) const;
};

// What an operation on a file did: its message code ("0068", "0485", ...) and, for a file saved
// again, its new name.
struct TOperacaoArquivo {
    bool Ok = false;
    QString Mensagem{};
    QString NomeArquivo{};
    // A delete's guides and the bonds it returned to closed.
    TExclusaoGuias Guias{};
};

// The files generated for the bank (rescission guides, resend requests, balance requests, paid
// guides for resend), what each carried, their deletion and the saving again of a guide file
// from its stored lines. Every listing is one query; failures return false with "0144".
namespace ArquivosGerados
{

inline constexpr int TipoGuias = 3;
inline constexpr int TipoReenvio = 6;
inline constexpr int TipoSolicitacaoSaldo = 7;
inline constexpr int TipoGuiasPagas = 9;

// The files of the four types, by type description and then by identifier (generation order).
bool Listar(QList<TArquivoGerado> &arquivos, QString &mensagem);
bool Localizar(const QString &identificador, TArquivoGerado &arquivo, QString &mensagem);
// The employers of a file, by inscription type and inscription.
bool ListarEmpresas(const QString &identificador, QList<TEmpresaArquivo> &empresas, QString &mensagem);
// The workers of one employer (inscription type and number) of a file, by PIS.
bool ListarTrabalhadores(const QString &identificador, int tipoInscricao, qint64 inscricao,
                         QList<TTrabalhadorArquivo> &trabalhadores, QString &mensagem);

// The employers of a file (only the one of the inscription when it is not 0) each with its
// workers, in one query, in the given order.
bool ListarCompleto(const QString &identificador, qint64 inscricao, const TOrdemArquivo &ordem,
                    QList<TEmpresaComTrabalhadores> &empresas, QString &mensagem);

// Deletes a file's registration with everything registered under it (its employer and worker
// guides, the employers, workers and lines it carried), all or nothing: "0068" done, "0258"
// nothing changed. Processed bonds left without a settled guide go back to closed.
TOperacaoArquivo Excluir(const QString &identificador);

// Writes a rescission guide file again from its stored lines, sealed, into the destination (the
// user is asked when it is empty) and registers the new name: "0485" saved; "0306" no stored
// lines; "0348" no such file; the sealing's code when it failed; an empty code when the user gave
// up choosing the destination.
TOperacaoArquivo SalvarNovamente(const QString &identificador, const QString &destino = QString());

// The files carrying an employer: by inscription (digits, with or without the separators of a
// CNPJ; anything else finds nothing) or by a part of the name. By type description and protocol.
bool LocalizarEmpresa(const QString &valor, bool porNome, QList<TArquivoEncontrado> &arquivos, QString &mensagem);
// The files carrying a worker: by PIS (digits) or by a part of the name.
bool LocalizarTrabalhador(const QString &valor, bool porNome, QList<TArquivoEncontrado> &arquivos, QString &mensagem);

// The inscription as the window shows it: a CNPJ formatted, other types as stored.
QString FormatarInscricao(int tipo, qint64 inscricao);
// The generation date and time as the grid shows it.
QString FormatarGeracao(TDateTime data);

} // namespace ArquivosGerados
