#pragma once
// A real disk that fills up: a tmpfs of a few kilobytes mounted over a
// temporary folder for the test's life. Mounting needs the superuser's
// right to mount; without it the test is skipped, not failed.
#include <sys/mount.h>
#include <unistd.h>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace tarvelo_test {

struct SmallDisk {
  QTemporaryDir dir;
  bool mounted = false;

  explicit SmallDisk(int kilobytes) {
    if (geteuid() != 0 || !dir.isValid()) return;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    mounted = mount("tarvelo-small-disk", dir.path().toLocal8Bit().constData(), "tmpfs", 0, options.constData()) == 0;
  }
  ~SmallDisk() {
    if (mounted) umount2(dir.path().toLocal8Bit().constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  QString path(const QString& name) const { return dir.path() + u'/' + name; }

  // Fills the disk to its last byte with the file name; false when the
  // filler cannot be made.
  bool fill(const QString& name) const {
    QFile filler(path(name));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("f", 1) == 1) {
    }
    return true;
  }
};

}  // namespace tarvelo_test

// Skips the test when no small disk could be mounted.
#define REQUIRE_SMALL_DISK(disk)                                                        \
  if (!(disk).mounted) GTEST_SKIP() << "a small tmpfs needs the right to mount (root)"
