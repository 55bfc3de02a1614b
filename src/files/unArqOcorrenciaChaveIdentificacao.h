#pragma once

#include "unArquivo.h"
#include "unTarefa.h"

#include <QSet>
#include <functional>

class TAcompanhamento;

// Reads the bank's identification-key occurrence file (500-character records: 00 the responsible
// party and the file, 10 an employer guide, 40 a worker with the key he withdraws the fund with),
// records every finding under file type 4 with its line, and stores a clean file whole in one
// transaction. The rows are kept under the file identification of the header, so that loading the
// same file again replaces what it stored before instead of adding to it.
class TArqChaveIdentificacao : public TArquivo
{
public:
    static constexpr int TamanhoRegistro = 500;
    static constexpr int TipoArquivoOcorrencias = 4;

    TArqChaveIdentificacao();
    ~TArqChaveIdentificacao() override;

    TDateTime DataCarga = DataVazia; // stored with the responsible row; now when left empty

    void Inicializar() override;
    void LiberarObjetos() override;

    // Checks NomeArquivo and stores it; true when every record was stored. Otherwise Mensagem
    // holds "0385" (findings recorded), "0151" (not readable), "0144" (a statement failed: nothing
    // stored), "0396" (a finding without its message), or nothing when the user stopped it.
    bool Processar() override;
    bool Processar(TAcompanhamento &acompanhamento);

    // What the load left.
    const QString &Identificador() const { return m_identificador; }
    int Empresas() const { return m_empresas; }
    int Trabalhadores() const { return m_trabalhadores; }
    // The workers stored with an identification key (a worker the bank refused has none).
    int Chaves() const { return m_chaves; }
    int Achados() const { return m_registradas; }
    bool Interrompido() const { return m_interrompido; }

private:
    // What a finding says about where it was found.
    struct TContexto {
        QString registro;
        QString tipoResponsavel, inscricaoResponsavel, nomeResponsavel;
        QString tipoEmpresa, inscricaoEmpresa, nomeEmpresa;
        QString pis, admissao, categoria, nome;
    };
    // The employer guide that the following workers belong to.
    struct TGuiaAtual {
        QString chave; // positions 18-32 of its record 10
        qint64 guia = 0;
        qint64 estabelecimento = 0;
        int linha = 0;
    };

    bool Executar(TAcompanhamento &acompanhamento);
    void GuardarCopia() const;
    bool ValidarEstrutura(TAcompanhamento &acompanhamento);
    // One pass over every line with the findings' context kept; true when it recorded nothing.
    bool Percorrer(TAcompanhamento &acompanhamento, const std::function<void(const QString &, int)> &conferir);
    bool ValidarChaves(TAcompanhamento &acompanhamento);
    // The worker's key: PIS, admission date, category.
    void ConferirTrabalhador(const QString &linha, int numero);
    bool ValidarCampos(TAcompanhamento &acompanhamento);
    bool Gravar(TAcompanhamento &acompanhamento);
    // Stores one line; false at the first statement refused.
    bool GravarLinha(const QString &linha, TGuiaAtual &guia);
    // False, and the pass marked as stopped, when the user asked to stop.
    bool Continuar(const TAcompanhamento &acompanhamento);

    void ValidarCabecalho(const QString &linha, int numero);
    void ValidarEmpresa(const QString &linha, int numero);
    void ValidarTrabalhador(const QString &linha, int numero);
    void ValidarMensagem(const QString &linha, int numero, int inicioCodigo, int tamanhoSegunda);
    // The record belongs to the header's responsible party (and a worker to the employer before it).
    void ConferirDono(const QString &linha, int numero, int inicio, const QString &esperado);

    // The inscription type at tipo and the inscription after it: digits, a known type, the check
    // digits.
    void ConferirInscricao(const QString &linha, int numero, int tipo);
    bool Digitos(const QString &linha, int numero, int inicio, int tamanho, const QString &rotulo);
    // A code that may be blank; otherwise digits.
    void CodigoOpcional(const QString &linha, int numero, int inicio, int tamanho, const QString &rotulo);
    // A text read as the bank wrote it: no control character.
    void TextoLegivel(const QString &linha, int numero, int inicio, int tamanho, const QString &rotulo);
    // A date "ddmmyyyy": zeros give the code vazia (none when zeros are allowed), anything that is
    // not a calendar date the code invalida.
    void Data(const QString &linha, int numero, int inicio, const QString &rotulo, int vazia, int invalida);

    void Contexto(const QString &linha);
    void Registrar(int codigo, int numero, const QString &conteudo);

    QString m_identificador;
    int m_empresas = 0;
    int m_trabalhadores = 0;
    int m_chaves = 0;
    int m_registradas = 0;
    bool m_interrompido = false;
    TContexto m_contexto;
    QString m_chaveResponsavel; // positions 3-17 of the header
    QString m_chaveEmpresa;     // positions 18-32 of the record 10 before
    QSet<int> m_categorias;     // the categories of the reference table, read once
};

// The load of an identification-key occurrence file as a job of the worker thread. A failure
// other than an unknown message ("0396") is reported as "0209", the file's own code kept beside it.
class TCargaChaveIdentificacao : public TTarefa
{
public:
    QString Arquivo;
    TDateTime DataCarga = DataVazia; // now, when left empty

    // What the load left.
    QString MensagemArquivo; // the loader's own code
    QString Identificador;
    int Empresas = 0;
    int Trabalhadores = 0;
    int Chaves = 0;
    int Achados = 0;
    bool Interrompida = false;

    bool Executar(TAcompanhamento &acompanhamento) override;
};
