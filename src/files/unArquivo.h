#pragma once

#include "unInconsistencia.h"
#include "unNegocio.h"

#include <QFile>
#include <QStringList>

// What one finding of a file says about where it was found: the twelve texts stored with it.
// The parties' fields hold what the line said, which may not be a valid number. Every member has
// an initializer, so that designated initializers may leave out the blank ones.
struct TCamposInconsistencia {
    QString Conteudo{}; // the offending field's content
    QString Registro{}; // the record type of the line
    QString TipoInscricaoResponsavel{};
    QString InscricaoResponsavel{};
    QString RazaoSocialResponsavel{};
    QString TipoInscricaoEmpresa{};
    QString InscricaoEmpresa{};
    QString RazaoSocial{};
    QString PIS{};
    QString Admissao{}; // "ddmmyyyy"
    QString Categoria{};
    QString NomeEmpregado{};
};

// Base of every exchange-file reader and writer: opens a text file for reading, keeps its lines
// and records the inconsistencies found in it under the file type of the reader.
class TArquivo : public TNegocio
{
public:
    static constexpr char16_t ModoLeitura = u'L';
    // What a reader takes into memory. A payroll of 100,000 bonds, each with a dozen complement
    // records of 362 bytes, is some 430 MB; no record of any file reaches 600 characters. A file
    // or a line beyond these is refused after reading at most the limit, never loaded whole.
    static constexpr qint64 TamanhoMaximoArquivo = qint64(512) << 20;
    static constexpr qint64 TamanhoMaximoLinha = 64 * 1024;
    // The codes a failed AbrirLeitura leaves in CodigoFalhaLeitura(): the file could not be opened
    // or read, or it is beyond the limits above.
    static constexpr int CodigoNaoAberto = 151;
    static constexpr int CodigoTamanhoExcedido = 494;

    TArquivo();
    ~TArquivo() override;

    QString NomeArquivo; // path and name
    QString Prefixo;     // kind prefix of the file's messages, e.g. "SS"
    TInconsistencia Inconsistencia;
    int TipoArquivo = 0; // NU_ARQUIVO of the inconsistencies
    // The database access object of the inconsistency inserts; none means the record's own.
    TDBUtils *BancoInconsistencias = nullptr;
    QStringList Linhas;

    bool Aberto() const { return m_aberto; }
    QChar Modo() const { return m_modo; }

    void Inicializar() override = 0;
    void LiberarObjetos() override = 0;
    // Deletes the inconsistencies of TipoArquivo; false (Mensagem "0144") on a database error.
    virtual bool LimparInconsistencias();
    // Records one finding with the message code and line number and sets Mensagem to the code
    // written with four digits (TInconsistencia::SemCodigo stores it without a code and leaves
    // Mensagem as it was). A message code that the message table does not hold ends the file
    // operation: Mensagem "0396" and EErro. A finding the database refuses also ends it:
    // Mensagem "0144" and EBancoDados, since a load must not look cleaner than its file.
    virtual void RegistrarInconsistencia(const TCamposInconsistencia &campos, int codigo, int linha);
    // Loads a file (readers) and runs the file operation (writers); nothing to do here.
    virtual bool Importar() { return false; }
    virtual bool Processar() { return false; }

    // False when the path is empty or its folder does not exist, or, when asked, when the file is
    // already open.
    bool VerificarCaminho(bool verificarAberto) const;
    // Opens NomeArquivo for reading and loads every line; false, and not open, on any failure
    // (CodigoFalhaLeitura() says which).
    bool AbrirLeitura();
    // Loads every line of the open file into Linhas (Windows-1252, LF or CR LF); false, and no
    // line kept, on a read error or a file or line beyond the limits. Raises ENegocio when the
    // file is not open, or open other than for reading.
    bool LerLinhas();
    // The message code of the last failed AbrirLeitura or LerLinhas.
    int CodigoFalhaLeitura() const { return m_codigoFalhaLeitura; }
    void Fechar();
    // Deletes the file (closing it first); true when no file remains.
    bool ApagarArquivo();

protected:
    // Opens the file with the given Qt mode and records it under the given mode letter.
    bool Abrir(QIODevice::OpenMode modoQt, QChar modo);

private:
    QFile m_arquivo;
    bool m_aberto = false;
    QChar m_modo;
    int m_codigoFalhaLeitura = CodigoNaoAberto;
};
