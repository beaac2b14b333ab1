"""Independent reference values for the dam engine's hydraulic searches.

Written from the method descriptions, not from the engine's code, in double
precision with every decimal constant taken as its single-precision value
widened to double (sp()). Prints the discharges that
engines/dam/tests/numbers_test.cpp checks:
  - auxiliary spillway discharge by water-surface profile (wspvrt),
  - broad-crested unit discharge over one embankment section (qbwc),
  - conduit discharge with a free surface at the outlet (cdisch).
Run: python3 hydraulics_reference.py
"""
import math
import struct
import sys


def sp(v):
    return struct.unpack('f', struct.pack('f', v))[0]


G = sp(32.174)
G2 = 2 * G

# ---- trapezoidal channel relations and the spillway profile (1-based lists)
def cman(VR,CI,nmin):
    if CI<1: return CI
    v=min(VR,36.0); v=max(v,sp(0.0025)*CI**sp(2.5)); L=math.log(v)
    return max(math.exp(CI*(sp(0.0133)*L*L-sp(0.0954)*L+sp(0.297))-sp(4.16)),nmin)
A=lambda d,b,z:(z*d+b)*d
R=lambda d,b,z:A(d,b,z)/(b+2*d*math.sqrt(1+z*z))
def bracket(flow,Q,start,tol):
    d=start; lo=hi=0.0
    while True:
        if flow(d)<=Q:
            lo=d
            if hi>sp(1e-6): break
            d=sp(1.2)*d
        else:
            hi=d
            if lo>sp(1e-6): break
            d=sp(0.8)*d
            if d<=sp(1e-6): break
    mid=(lo+hi)/2
    while hi-lo>=tol:
        mid=(lo+hi)/2
        if flow(mid)<Q: lo=mid
        else: hi=mid
    return mid
def dcrit(Q,b,z,f):
    tol=sp(0.0001)/f; q=Q/(b+z); start=(q*q/G)**sp(0.333)
    qc_=lambda d: math.sqrt(G*A(d,b,z)**3/(2*z*d+b))
    d=start; dp=0; qp=0
    for step in range(7):
        if not d>sp(1e-6): break
        qc=qc_(d)
        if abs(qc-qp)<sp(1e-6): return d
        dl=(Q-qc)*(d-dp)/(qc-qp); dp=d; qp=qc; d=d+dl
        if abs(dl)<=tol: return d
    return bracket(qc_,Q,start,tol)
def dnorm(Q,b,z,f,S0,CI,VR,nmin):
    tol=sp(0.0001)/f; rs=math.sqrt(S0)
    def qn(d):
        a=A(d,b,z); r=R(d,b,z); n=cman(Q/a*r,CI,nmin); return rs*(sp(1.486)/n)*a*r**sp(0.667)
    nv=cman(VR,CI,nmin); start=(VR*nv/sp(1.486)/rs)**sp(0.6)
    d=start; dp=0; qp=0
    for step in range(7):
        if not d>sp(1e-6): break
        q=qn(d)
        if abs(q-qp)<sp(1e-6): break
        dl=(Q-q)*(d-dp)/(q-qp); dp=d; qp=q; d=d+dl
        if abs(dl)<=tol: return d
    return bracket(qn,Q,start,tol)
def Sf(n,Q,a,r): v=n*Q/(sp(1.486)*a*r**sp(0.667)); return v*v
def qhead(Q,x,y,N,CI,S0,nmin,b,z,c,TW):
    # 1-based lists with dummy at 0
    q=Q/(b+z)
    if q<=sp(0.00001): return y[c],Q
    raised=False; Qs=Q
    if q<sp(0.2): Q=sp(0.2)*(b+z); raised=True
    dc=dcrit(Q,b,z,1.0); Ac=A(dc,b,z); Rc=R(dc,b,z); Vc=Q/Ac; VRc=Vc*Rc
    k=N+1
    for j in range(c,N+1):
        if S0[j]>=Sf(cman(VRc,CI[j],nmin),Q,Ac,Rc): k=j; break
    if TW<y[k]+dc: d=dc; V=Vc
    else: d=TW-y[k]; V=Q/A(d,b,z)
    H=y[k]+d+V*V/G2
    for r in range(k-1,0,-1):
        xp=x[r+1]; d1=d; V1=V
        def sfat(dd):
            a=A(dd,b,z); rr=R(dd,b,z); VV=Q/a; return Sf(cman(VV*rr,CI[r],nmin),Q,a,rr),VV
        m1=cman(V1*R(d1,b,z),CI[r],nmin); Sf1=Sf(m1,Q,A(d1,b,z),R(d1,b,z))
        if S0[r]>0: dn=dnorm(Q,b,z,1.0,S0[r],CI[r],VRc,m1); dl=(dn-d1)/10
        else: dn=d1-(S0[r]-Sf1)*(x[r+1]-x[r]); dl=(V1*V1/G2-100*S0[r])/10
        if abs(dl)>2*dc: dl=math.copysign(2*dc,dl)
        if abs(dl)<sp(0.1): dl=-sp(0.1) if dl<0 else sp(0.1)
        while True:
            d2=d1+dl
            if S0[r]>0: d2=max(d2,dn) if dl<=0 else min(d2,dn)
            Sf2,V2=sfat(d2); Sfw=(Sf1+sp(1.5)*Sf2)/sp(2.5); Sb=S0[r]-Sfw
            if abs(Sb)<sp(0.0001): dr=d2; break
            dx=(d1+(V1*V1-V2*V2)/G2-d2)/Sb
            if abs((xp-dx)-xp)<=sp(0.00001): dr=d2; break
            if xp-dx>x[r]: xp-=dx; d1,V1,Sf1=d2,V2,Sf2; continue
            drl=xp-x[r]; zb=y[r]-S0[r]*drl; E1=zb+d1+V1*V1/G2
            def F(dd):
                s_,VV=sfat(dd); return E1+(Sf1+sp(1.5)*s_)/sp(2.5)*drl-(y[r]+dd+VV*VV/G2)
            F0=E1+Sfw*drl-(y[r]+d1+V1*V1/G2)
            dcur=d2; Fc=F(d2); dprev=d1; Fprev=F0
            neg,pos=(d1,d2) if F0<=0 else (d2,d1)
            step=0
            while abs(Fc)>sp(0.01):
                step+=1
                if step>=16: raise Exception("fail")
                if step<=6: dnew=dcur-Fc*(dcur-dprev)/(Fc-Fprev)
                else: dnew=(neg+pos)/2
                dprev,Fprev=dcur,Fc; dcur=dnew; Fc=F(dcur)
                if Fc<=0: neg=dcur
                else: pos=dcur
                if step==6 and abs(Fc)<=sp(0.01):
                    step+=1; dcur=(neg+pos)/2; Fc=F(dcur)
                    if Fc<=0: neg=dcur
                    else: pos=dcur
            dr=dcur; break
        d=dr; V=Q/A(d,b,z); H=y[r]+d+V*V/G2
    if raised: H=y[c]+(H-y[c])*Qs/Q; Q=Qs
    return H,Q
def wspvrt(nmin,x,y,CI,n,b,z,E,crest,TW):
    S0=[0]*(n)
    for j in range(1,n):
        dx=x[j+1]-x[j]
        if dx<sp(0.001): dx=sp(0.001); x[j+1]=x[j]+sp(0.001)
        S0[j]=(y[j]-y[j+1])/dx
    c=1
    for j in range(1,n):
        if y[c]<=y[j+1]+sp(0.001): c=j+1
    st=0
    if abs(y[c]-crest)>sp(0.001): st+=10
    H=E-TW if TW>y[c] else E-y[c]
    if H<=sp(1e-6): return 0,st+1
    hc=sp(0.667)*(E-y[c])
    if hc<=sp(0.001): return 0,st
    Q0=(z*hc+b)*hc*math.sqrt(G*hc); lo=0; hi=Q0; Qp=0; Hp=y[c]; Q=Q0
    for it in range(100):
        Hq,_=qhead(Q,x,y,n-1,CI,S0,nmin,b,z,c,TW)
        if abs(Hq-E)<=sp(0.005): return Q,st
        if Hq<E: lo=max(lo,Q)
        else: hi=min(hi,Q)
        if abs(Hq-Hp)<=sp(0.0005): break
        Qn=max(0,Qp+(E-Hp)*(Q-Qp)/(Hq-Hp)); Qp,Hp=Q,Hq; Q=Qn
    if abs(Hq-E)>sp(0.005):
        for it in range(100):
            Q=(lo+hi)/2; Hq,_=qhead(Q,x,y,n-1,CI,S0,nmin,b,z,c,TW)
            if Hq<E: lo=Q
            else: hi=Q
            if abs(Hq-E)<=sp(0.005) or hi-lo<sp(0.0005): break
    return Q,st

# ---- wide-channel relations and the broad-crested section
def eslope(q,CI,d): n=cman(q,CI,sp(0.02)); v=q*n/(sp(1.49)*d**(5/3)); return v*v
def normd(q,S0,CI): n=cman(q,CI,sp(0.02)); return (q*n/(sp(1.49)*math.sqrt(S0)))**sp(0.6)
def crits(q,CI): return eslope(q,CI,(q*q/G)**(1/3))
def crestlocate(x,y,m):
    s=[0]*(m)
    for j in range(2,m+1):
        if x[j]-x[j-1]<sp(0.01): x[j]=x[j-1]+sp(0.01)
        s[j-1]=(y[j-1]-y[j])/(x[j]-x[j-1])
    ic=1; yc=y[1]
    for j in range(2,m+1):
        if y[j]>=yc: yc=y[j]; ic=j
    return s,yc,ic
def hcl(q,ci,s,m,ic):
    j=ic
    while j<m:
        if crits(q,ci[j])<s[j]: return j
        j+=1
    return m
def uqhead(q,x,y,s,ci,m,ic,hgl):
    vh=lambda d:q*q/(sp(64.348)*d*d)
    jc=hcl(q,ci,s,m,ic); dc=(q*q/G)**(1/3); d=dc
    if dc+y[jc]<hgl: d=hgl-y[jc]
    H=y[jc]+d+vh(d)
    for k in range(jc-1,0,-1):
        CI=ci[k]; sk=s[k]; xp=x[k+1]; Sf1=eslope(q,CI,d)
        if abs(Sf1-sk)<sp(1e-7): H=y[k]+d+vh(d); continue
        ns=min(int(x[k+1]-x[k])+1,20)
        dn=normd(q,sk,CI) if sk>0 else sp(1.1)*((x[k+1]-x[k])*Sf1+(H-y[k]))
        De=(dn-d)/ns
        if abs(De)<sp(0.001): De=-sp(0.001) if De<0 else sp(0.001)
        d2=d
        while xp>x[k]:
            dl=De
            if abs(dl)>d/12: dl=math.copysign(d/12,dl)
            d2=d+dl; normal=False
            if dl<=0 and d2<dn:
                if d<=dn+sp(1e-6): normal=True
                else: d2=dn
            elif dl>0 and d2>dn:
                if d>=dn-sp(1e-6): normal=True
                else: d2=dn
            if normal: xp=x[k]; d=d2=dn; break
            Sf2=eslope(q,CI,d2); Sfm=(Sf1+Sf2)/2
            dx=(d+(1/(d*d)-1/(d2*d2))*q*q/sp(64.348)-d2)/(sk-Sfm)
            if xp-dx<x[k]: break
            d=d2; xp-=dx; Sf1=Sf2
        zb=y[k]-sk*(xp-x[k]); H=zb+d+vh(d); lo=min(d,d2); hi=max(d,d2); dr=xp-x[k]
        while True:
            d2=(lo+hi)/2; Sf2=eslope(q,CI,d2); H2=y[k]+d2+vh(d2)
            F=(Sf1+Sf2)/2*dr+H-H2
            if F<=0: hi=d2
            else: lo=d2
            if not (abs(F)>sp(0.0001) and hi-lo>=sp(0.0001)): break
        H=H2; d=d2
    return H-y[ic]
def qbwc(x,y,ci,m,E,hgl):
    s,yc,ic=crestlocate(x,y,m)
    if E<=hgl+sp(0.0005) or E<=yc+sp(0.0005): return 0
    H=E-yc; q0=math.sqrt(G*(2*H/3)**3); Hc=uqhead(q0,x,y,s,ci,m,ic,hgl)
    if abs(Hc-H)<=sp(0.0005): return q0
    lo=0; hi=1e6
    if Hc>=H: hi=q0
    else: lo=q0
    qp=q0; Hp=Hc; q=q0*(H/Hc)**sp(1.5)
    for st in range(10):
        Hc=uqhead(q,x,y,s,ci,m,ic,hgl)
        if abs(Hc-H)<=sp(0.0005): return q
        if H<=Hc: hi=q
        else: lo=q
        if abs(Hc-Hp)<sp(0.00005): break
        dq=(Hc-H)*(q-qp)/(Hc-Hp)
        if abs(dq)<sp(0.00005): break
        qp=q; Hp=Hc; q=q-dq
        if not (lo<q<hi): break
    while hi-lo>sp(0.00005):
        q=(lo+hi)/2; Hc=uqhead(q,x,y,s,ci,m,ic,hgl)
        if abs(Hc-H)<=sp(0.0005): return q
        if H<Hc: hi=q
        else: lo=q
    return q

# ---- conduit through the embankment (points 0..14)
def SVR(V,R): v=sp(0.02)*V/(sp(1.49)*R**(2/3)); return v*v
def lint(X,Y):
    # X,Y 1..5
    if X[2]==X[1]:
        X[5]=X[1]
        Y[5]=Y[1] if (Y[2]==Y[1] or X[4]==X[3]) else Y[3]+(Y[4]-Y[3])*(X[5]-X[3])/(X[4]-X[3]); return
    if X[4]==X[3]:
        X[5]=X[4]; Y[5]=Y[4] if Y[4]==Y[3] else Y[1]+(Y[2]-Y[1])*(X[5]-X[1])/(X[2]-X[1]); return
    m1=(Y[2]-Y[1])/(X[2]-X[1]); m2=(Y[4]-Y[3])/(X[4]-X[3]); b1=Y[1]-m1*X[1]; b2=Y[3]-m2*X[3]
    if m1==m2: X[5]=0;Y[5]=0; return
    X[5]=(b2-b1)/(m1-m2); Y[5]=m1*X[5]+b1
def cdisch(x,y,e,tw,b):
    if e<=tw or e<=y[1]: return 0,8
    h=2/3*(e-y[8]); zc=max(y[8]+h,tw); a=zc-y[8]; qc=b*a*math.sqrt(G2*(e-zc))
    code=5 if x[1]+sp(0.01)<x[8] else 6
    X=[0,x[0],x[3],0,0,0]; Y=[0,y[0],y[3],0,0,0]
    X=[0,x[0],x[3],0,1,0]; Y=[0,y[0],y[3],zc,zc,0]; lint(X,Y); xw=min(X[5],x[2])
    if x[8]<=xw: return qc,code
    Dx=y[5]-y[8]; K=sp(1.49)/sp(0.02); K2=K*K
    roof= y[2]+sp(1e-6)<y[3]
    qp=0; ycp=0
    if not roof or e<=y[2]: hg=e
    else:
        hg=max(y[5],tw); L=x[8]-x[2] if x[8]<=x[5] else x[5]-x[2]
        A=b*Dx; P=2*(b+Dx); R=A/P; S=(e-hg)/(K2*R**(4/3)/G2+L)
        V=K*R**(2/3)*math.sqrt(S); qp=V*A; ycp=((qp/b)**2/G)**(1/3)
    if hg<=tw or Dx<=ycp: return qp,(2 if hg<=tw else 1)
    ql=qp; hh=2/3*(e-y[8])
    if Dx<hh and roof: hh=Dx
    qh=b*math.sqrt(G*hh)*hh; qs=qh if qh/b>=sp(0.001) else sp(0.001)*b
    first=True
    while first or (qh-ql)/qs>sp(0.001):
        first=False
        qm=(ql+qh)/2; ycm=((qm/b)**2/G)**(1/3)
        d0=tw-y[8] if y[8]+ycm<tw else ycm; xc=x[8]
        Vf=lambda d:qm/(b*d); Rf=lambda d:b*d/(2*d+b)
        E0=Vf(d0)**2/G2+d0; S0=SVR(Vf(d0),Rf(d0)); dl=max((E0-d0)/10,sp(0.0005))
        while True:
            full=False; d1=d0+dl
            if abs(d0+dl-Dx)<dl/2 and roof: d1=Dx; full=True
            E1=Vf(d1)**2/G2+d1; S1=SVR(Vf(d1),Rf(d1)); xn=xc+2*(E0-E1)/(S0+S1)
            if xn>=x[2] and full:
                xf=xn; ec=3
                if xn>=x[5]: xf=x[5]; ec=1
                Eent=E1+(xf-x[2])*SVR(qm/(b*Dx),b*Dx/(2*(b+Dx))); break
            if xn<x[2]:
                X=[0,xc,xn,x[0],x[3],0]; Y=[0,y[1]+d0,y[1]+d1,y[0],y[3],0]; lint(X,Y)
                if X[5]>x[2]:
                    X=[0,xc,xn,x[2],x[2],0]; Y=[0,y[1]+d0,y[1]+d1,y[2],y[2]+1,0]; lint(X,Y)
                if xn<X[5]:
                    d1=Y[5]-y[1]; E1=Vf(d1)**2/G2+d1; Eent=E1; ec=4; break
            xc=xn; d0=d1; E0=E1; S0=S1
        if y[8]+Eent<=e: ql=qm
        else: qh=qm
    return qm,ec

if __name__ == "__main__":
    print("profile spillways (Q cfs, status)")
    for x, y, ci, b, z, E, cr, tw in [
            ([0, 0, 300, 400], [0, 100, 100, 90], [0, 4.0, 0.03], 30, 3, 103, 100, 0),
            ([0, 0, 200, 260, 600], [0, 99.5, 100, 98, 80], [0, 5.0, 3.0, 4.0], 40, 2, 102.5, 100, 85),
            ([0, 0, 100, 150, 500], [0, 100, 100, 99.5, 90], [0, 0.04, 0.035, 0.03], 20, 3, 101.2, 100, 0)]:
        print("%.10f %d" % wspvrt(sp(0.02), x[:], y, ci, len(x) - 1, b, z, E, cr, tw))
    print("broad-crested sections (q cfs/ft)")
    for x, y, ci, E, h in [
            ([0, 0, 60, 72, 132], [0, 100, 120, 120, 100], [0, 4.0, 5.0, 4.0], 121.5, 100),
            ([0, 0, 60, 72, 132], [0, 100, 120, 120.3, 100], [0, 3.0, 3.0, 6.0], 122.0, 100),
            ([0, 0, 30, 72, 132], [0, 100, 120, 119.8, 100], [0, 0.03, 0.035, 0.04], 120.7, 119.9)]:
        print("%.10f" % qbwc(x[:], y, ci, 4, E, h))
    print("conduit (qc cfs, flow code)")
    x = [0, 12, 15, 60, 72, 117, 120, 132, 120, 120, 120, 120, 117, 0, 120]
    y = [100, 104, 105, 120, 120, 105, 104, 100, 104, 104, 120, 105, 105, 0, 104]
    for e, tw, b in [(105.5, 100, 1.0), (104.6, 100, 1.0), (105.2, 104.3, 2.0)]:
        print("%.10f %d" % cdisch(x, y, e, tw, b))
    x2 = x[:]
    y2 = y[:]
    y2[2], x2[2], y2[5], x2[5], y2[3] = 106, 18, 106, 114, 106.0000001
    print("%.10f %d" % cdisch(x2, y2, 105.9, 100, 1.0))
