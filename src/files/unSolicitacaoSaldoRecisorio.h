#pragma once

#include "unArquivo.h"
#include "unChaveVinculo.h"

#include <QList>
#include <QStringList>
#include <memory>

class TProtocolo;
class TResponsavel;

// One bond whose account balances the request asks the bank for, with what the window shows of
// it and what the registry keeps of it.
struct TItemSolicitacao {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial{};
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime Admissao = DataVazia;
    QString NomeEmpregado{};
    int Estado = 0; // the bond's movement state

    TChaveVinculo Chave() const { return {TipoInscricao, Inscricao, PIS, Categoria, Admissao}; }
    bool MesmaEmpresa(const TItemSolicitacao &outro) const
    {
        return TipoInscricao == outro.TipoInscricao && Inscricao == outro.Inscricao;
    }
};

// The balance request file: 67-character records (header, per employer its record followed by
// its bonds, trailer), registered under the identifier written in its header with the employers
// and bonds it carries, and sealed into the envelope the bank receives. All or nothing: the
// registry rows are committed only once the sealed file exists.
class TSolicitacaoSaldoRecisorio : public TArquivo
{
public:
    static constexpr int TipoArquivoSolicitacao = 7;
    static constexpr int TamanhoLinha = 67;
    static QString NomeComponente() { return QStringLiteral("SolicitacaoIS.KD"); }
    static QString NomeProposto() { return NomeComponente() + QLatin1Char('F'); }

    TSolicitacaoSaldoRecisorio();
    ~TSolicitacaoSaldoRecisorio() override;

    void Inicializar() override {}
    void LiberarObjetos() override {}

    // Where the sealed file is written; when empty, the user is asked.
    QString Destino;

    // What the last generation produced.
    QString Identificador;
    int QuantidadeEmpresas = 0;
    int QuantidadeVinculos = 0;

    // Every bond that can be requested, in one query: the bonds with rescission data of the
    // register's employers, by employer name and then worker name. False with Mensagem "0088"
    // when there is none, "0144" when the database failed.
    bool ListarSolicitaveis(QList<TItemSolicitacao> &itens);

    // Writes, registers and seals the request of the bonds, grouped by employer in the order each
    // employer first appears (a bond given twice goes once). True when the sealed file was written;
    // otherwise Mensagem holds the code (empty when the user gave up choosing the file) and no
    // registry row of the file remains.
    bool Gerar(const QList<TItemSolicitacao> &itens);

    // The file's lines for the bonds (already grouped) and the generation date; the identifier
    // computed from the header's first 31 positions goes to Identificador. Empty, with Mensagem
    // "0377", when a number does not fit its field.
    QStringList MontarLinhas(const QList<TItemSolicitacao> &itens, TDateTime data);

    // Registers the file, its employers and its bonds, in a transaction of its own unless the
    // caller holds one. False with Mensagem on a failure.
    bool RegistrarProtocolo(const QString &protocolo, const QString &nomeArquivo, const QList<TItemSolicitacao> &itens);

    // Saves the lines as the content file in the folder and seals it into pasta/nomeArquivo; the
    // content file is removed in every case. False with the envelope's code in Mensagem.
    bool GerarEnvelope(const QString &pasta, const QString &nomeArquivo, const QString &protocolo,
                       const QStringList &linhas, const QString &nomeConteudo);

    // The file chosen in the save dialog (or Destino); empty when the user gave up.
    QString EscolherDestino() const;

    // The bonds grouped by employer in the order each employer first appears; repeated bonds once.
    static QList<TItemSolicitacao> Agrupar(const QList<TItemSolicitacao> &itens);

private:
    bool GerarAgrupados(const QList<TItemSolicitacao> &itens);

    std::unique_ptr<TResponsavel> m_responsavel;
    std::unique_ptr<TProtocolo> m_protocolo;
};
