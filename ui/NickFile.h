#pragma once

#include <QSaveFile>
#include <QString>

#include <string>
#include <string_view>

// Writes a nick file: each nick's bytes followed by CR LF, nothing else. The
// file is written beside its target and renamed over it only when every
// byte reached the disk, so a failure leaves an existing file as it was.
// Failures throw gen::AppError with "Cannot create file <path>" or
// "Stream write error".
class NickFileWriter {
public:
    explicit NickFileWriter(const QString& path);
    ~NickFileWriter();  // discards the temporary file unless committed
    NickFileWriter(const NickFileWriter&) = delete;
    NickFileWriter& operator=(const NickFileWriter&) = delete;

    void add(std::string_view nick);
    // Bytes as they are, for lines in another format.
    void addBytes(std::string_view bytes);
    void commit();

private:
    void flushBuffer();

    QString path_;
    QSaveFile file_;
    std::string buffer_;
    bool committed_ = false;
};
