#pragma once

#include "unArquivo.h"
#include "unChaveVinculo.h"
#include "unTarefa.h"

#include <QHash>
#include <QList>
#include <QSet>

class TAcompanhamento;

// One worker account as the bank's balance file reports it, kept when its bond is already in a
// collection until the user confirms it.
struct TContaCarga {
    TChaveVinculo Chave;
    QString Nome; // as the bank has it
    int Linha = 0;
    int EstadoVinculo = 0; // the bond's movement state when the file was read
    qint64 NumeroEmpresaNolva = 0;
    qint64 NumeroEmpregadoNolva = 0;
    qint64 SaldoCentavos = 0;
    int SituacaoConta = 0;
    int SituacaoPIS = 0;
    int AnoMaiorCompetencia = 0;
    int MesMaiorCompetencia = 0;
    int SituacaoContaEmpresa = 0;
    TDateTime DataGravacaoArquivo = DataVazia;
    TDateTime DataCreditoJuros = DataVazia;
    // Whether storing it refreshes the bond's rescission balance: not for a director (category
    // 5), a movement I3 or a bond with a collective-agreement amount, whose balance is the
    // employer's.
    bool AtualizaRescisao = true;
};

// Reads the bank's balance file (160-character records: header 0, employer 1, worker account 2,
// employer trailer 8, file trailer 9), records every finding under file type 2 with its line and
// stores the accounts of bonds out of any collection, one bond per transaction: a load that stops
// midway keeps what it stored, and loading the same file again replaces it and completes the rest.
// The accounts of bonds already in a collection are held back for the user's confirmation.
class TArqCargaSaldo : public TArquivo
{
public:
    static constexpr int TamanhoRegistro = 160;
    static constexpr int TipoArquivoSaldo = 2;

    TArqCargaSaldo();
    ~TArqCargaSaldo() override;

    TDateTime DataCarga = DataVazia; // when the load ran; the protocol's answer date

    void Inicializar() override;
    void LiberarObjetos() override;

    // Loads NomeArquivo; true when the whole file was valid and loaded. Otherwise Mensagem holds
    // "0401" (structure), "0253" (accounts stored, with findings), "0402" (nothing stored),
    // "0492" (stopped midway), "0396" or "0144".
    bool Importar() override;
    bool Importar(TAcompanhamento &acompanhamento);

    // Cleared by any finding, never set again by a later record.
    bool Valido() const { return m_valido; }
    bool Gravou() const { return m_contasGravadas > 0; }
    bool Interrompida() const { return m_interrompida; }
    int ContasGravadas() const { return m_contasGravadas; }
    int VinculosAtualizados() const { return static_cast<int>(m_substituidos.size()); }
    // How many findings the load recorded.
    int Achados() const { return m_registradas; }
    bool AlteracoesCriadas() const { return m_alteracoesCriadas; }
    const QList<TContaCarga> &ContasRetidas() const { return m_retidas; }
    QString Protocolo() const { return m_protocolo; }

    // Stores the held-back accounts the user confirmed, all or nothing: each bond's accounts
    // replaced, its computed amounts cleared when it was closed or processed, the bond taken out
    // of the collection, its complements recomputed and then totalled. False with nothing changed
    // and the message "0372" when a complement has no index for its deposit, "0144" on any other
    // failure.
    static bool ConfirmarContas(const QList<TContaCarga> &contas, QString &mensagem);

    // Inserts one account; refreshes the bond's balance when the account asks for it.
    static bool GravarConta(const TContaCarga &conta, QString &mensagem);

private:
    // One bond's accounts replaced by the confirmed ones, its amounts made to be computed again.
    static bool ConfirmarVinculo(const TChaveVinculo &chave, const QList<const TContaCarga *> &contas,
                                 QString &mensagem);

    struct TVinculoCadastro {
        int Estado = 0;
        bool AtualizaRescisao = true;
    };
    struct TContexto {
        QString tipoResponsavel, inscricaoResponsavel, nomeResponsavel;
        QString tipoEmpresa, inscricaoEmpresa, nomeEmpresa;
        QString pis, admissao, categoria, nome;
    };

    bool Executar(TAcompanhamento &acompanhamento);
    bool ValidarEstrutura();
    void ConferirTotais(TAcompanhamento &acompanhamento);
    bool Carregar(TAcompanhamento &acompanhamento);
    void LerVinculos();

    bool ValidarCabecalho(const QString &linha, int numero);
    bool ValidarEmpresa(const QString &linha, int numero);
    bool ValidarConta(const QString &linha, int numero, TContaCarga &conta);
    void ExcluirContasEmpresa(const QString &linha, int numero);
    void Armazenar(const TContaCarga &conta, int numero);

    void Registrar(int codigo, int linha, const QString &conteudo, QChar registro);
    // A field of digits: its value, or a finding 11 with the label and -1.
    qint64 Numero(const QString &linha, int inicio, int tamanho, const QString &rotulo, int numero);
    // A date "ddmmyyyy" (zeros: the empty date), or a finding 212 and DataInvalida.
    TDateTime Data(const QString &linha, int inicio, const QString &rotulo, int numero);
    void Reservado(const QString &linha, int inicio, int fim, bool zeros, int numero);
    void Contexto(const QString &linha);

    bool m_valido = true;
    bool m_interrompida = false;
    bool m_alteracoesCriadas = false;
    int m_contasGravadas = 0;
    int m_registradas = 0;
    QString m_protocolo;
    TDateTime m_dataGravacao = DataVazia;
    QList<TContaCarga> m_retidas;
    QSet<TChaveVinculo> m_substituidos; // bonds whose earlier accounts this load replaced
    QHash<TChaveVinculo, TVinculoCadastro> m_vinculos;
    TContexto m_contexto;
    // The employer record that the following accounts belong to.
    qint64 m_empresaNolva = 0;
    int m_situacaoEmpresa = 0;
    TDateTime m_creditoJuros = DataVazia;
};

// The balance load as a job of the worker thread.
class TCargaSaldo : public TTarefa
{
public:
    QString Arquivo;
    TDateTime DataCarga = DataVazia; // now, when left empty

    // What the load left.
    bool Valido = false;
    bool Interrompida = false;
    bool AlteracoesCriadas = false;
    int ContasGravadas = 0;
    int VinculosAtualizados = 0;
    int Achados = 0;
    QList<TContaCarga> ContasRetidas;

    bool Executar(TAcompanhamento &acompanhamento) override;
};
