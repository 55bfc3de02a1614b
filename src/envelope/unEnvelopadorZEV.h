#pragma once

#include <QLibrary>
#include <QList>
#include <QString>
#include <memory>

class TEnvelopadorZEV;

// The outcome of the last call of a wrapper: a four-digit message code (empty after a success),
// the sealing library's own result and its reason in words.
class TResultadoZEV
{
public:
    const QString &Resultado() const { return m_resultado; }
    // "0" clears it, as an empty code does.
    void DefinirResultado(const QString &codigo);
    bool Sucesso() const { return m_resultado.isEmpty(); }
    // The library's result of the last failing call; -1 when the library or the function is missing.
    int ResultadoBiblioteca() const { return m_resultadoBiblioteca; }
    const QString &Motivo() const { return m_motivo; }

protected:
    // Keeps a call's result: 0 clears; anything else keeps the library's result and reason and
    // sets the wrapper's own code. True on success.
    bool Registrar(int resultado, const QString &motivo, const char *codigo);
    // The library or one of its functions is missing: 1147.
    bool Ausente(const QString &motivo);

private:
    QString m_resultado;
    int m_resultadoBiblioteca = 0;
    QString m_motivo;
};

// The component files of an envelope: loaded from one, inserted into a new one, taken out.
class TArquivosZEV : public TResultadoZEV
{
public:
    explicit TArquivosZEV(TEnvelopadorZEV &dono) : m_dono(dono) {}

    QString NomeArquivo; // the file being handled
    QString Pasta;

    // The component list of the envelope at CAMINHOENVELOPE; 1146 on failure.
    bool CarregarLista(const QString &caminhoEnvelope);
    // The file at CAMINHO becomes a component (named after its file name); 1108 on failure.
    bool InserirArquivo(const QString &caminho);
    // Writes the component NOME of the loaded list into PASTADESTINO; 1108 on failure.
    bool ExtrairArquivo(const QString &nome, const QString &pastaDestino);

private:
    TEnvelopadorZEV &m_dono;
};

// The seal of an envelope: its named text properties.
class TSeloZEV : public TResultadoZEV
{
public:
    explicit TSeloZEV(TEnvelopadorZEV &dono) : m_dono(dono) {}

    QString Caminho; // the envelope
    QString NivelRequerido;

    // Reads the seal properties of the envelope at Caminho; 1146 on failure.
    bool CarregarDados();
    // Index 0 reads the property by name alone; 1146 when it cannot be read.
    bool LerCampo(const QString &nome, int indice, QString &valor);
    bool EscreverCampo(const QString &nome, int indice, const QString &valor);

private:
    TEnvelopadorZEV &m_dono;
};

// What an envelope holds, as the sealing library describes it.
struct TDescricaoEnvelope {
    struct TComponente {
        QString nome;
        qint64 tamanho = 0;
    };
    struct TPropriedade {
        int indice = 0;
        QString nome;
        QString valor;
    };
    bool seloConfere = false;
    QList<TComponente> componentes;
    QList<TPropriedade> propriedades;
};

// One session with the sealing library libzevselo.so of the program folder: loaded when the
// object is created, its handle freed and the library unloaded when it is destroyed. Each call
// leaves its code in Resultado (see the message table): 1147 library, function, start or handle;
// 1117 validation; 1108 update.
class TEnvelopadorZEV : public TResultadoZEV
{
public:
    TEnvelopadorZEV();
    ~TEnvelopadorZEV();
    TEnvelopadorZEV(const TEnvelopadorZEV &) = delete;
    TEnvelopadorZEV &operator=(const TEnvelopadorZEV &) = delete;

    // The library file the program loads.
    static QString CaminhoBiblioteca();

    QString Caminho; // the envelope's folder, or its full path when NomeArquivo is empty
    QString NomeArquivo;
    int Opcao1 = 0; // 1 refuses to replace an existing envelope
    int Opcao2 = 0; // 1 writes the envelope, 0 writes nothing
    int Opcao3 = 0; // 1 compresses the components
    QString PastaTrabalho;
    int Handle = 0;
    int ModoInicio = 0; // 0 read only, 1 read and write

    TArquivosZEV &Arquivos();
    TSeloZEV &Selo();
    // Caminho and NomeArquivo joined.
    QString CaminhoEnvelope() const;

    bool Iniciar();
    bool CriarHandle();
    bool Validar();
    bool GravarMudancas();
    // The components and seal properties of the envelope, and whether its seal holds (1117 when
    // it does not, or when the envelope cannot be read).
    bool Descrever(TDescricaoEnvelope &descricao);

private:
    friend class TArquivosZEV;
    friend class TSeloZEV;

    // The export NOME, or null when the library or the function is missing.
    template <typename F> F Funcao(const char *nome)
    {
        return m_carregada ? reinterpret_cast<F>(m_biblioteca.resolve(nome)) : nullptr;
    }
    // Why the library's last call failed, in its own words.
    QString MotivoBiblioteca();
    // Why a function cannot be called.
    QString MotivoAusente(const char *funcao) const;

    QLibrary m_biblioteca;
    bool m_carregada = false;
    std::unique_ptr<TArquivosZEV> m_arquivos;
    std::unique_ptr<TSeloZEV> m_selo;
};
